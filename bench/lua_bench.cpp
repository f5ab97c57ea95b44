// Cost of the Lua binding against hand-written lua_CFunctions doing the same work in the same run:
// a bound static call with two numbers, an instance method call and a property read from a Lua
// loop; and a native call of a cached Lua function with one string against a raw lua_pcall. Each
// benchmark also counts the C++ heap allocations made per call (the target is none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <lua.hpp>
#include <memory>
#include <string>

#include "bench/AllocationCount.h"
#include "bench/SummaryReporter.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"

namespace {

// Calls made in each benchmark iteration, both by the Lua loops and by the native loops.
// CountCalls multiplies by it and main divides by it, so an iteration that takes 50,000 ns is
// reported as 50 ns per call. A loop that ran a different number of times would make both figures
// wrong.
constexpr int kCount = 1000;

struct Counter {
    double value = 3;

    // noinline keeps a real call on both sides. Otherwise the compiler could fold the body into
    // HandGet or HandAdd, which call it directly, and the hand-written side would be measured
    // without its call.
    [[gnu::noinline]] double Get() const { return value; }
    [[gnu::noinline]] static double Add(double a, double b) { return a + b; }
};

// The hand-written side: the same functions, bound by hand.
int HandAdd(lua_State* L) {
    // luaL_checknumber raises a Lua error for an argument that is not convertible to a number, so
    // Add runs only with two valid numbers.
    lua_pushnumber(L, Counter::Add(luaL_checknumber(L, 1), luaL_checknumber(L, 2)));
    return 1;
}

// Two metatables, as a hand binding would write them: methods through an __index table, and
// properties through an __index function that looks at the key.
const char* const kHandCounter = "bench.HandCounter";
// A separate type, because an __index function is called for each key looked up. On a shared
// metatable the method loop would pay for that call too.
const char* const kHandProperties = "bench.HandProperties";

// The userdata block holds just a Counter*, hence the double indirection. luaL_checkudata raises a
// Lua error when argument 1 has another metatable, so the result is never read through null.
Counter* CheckCounter(lua_State* L, const char* type = kHandCounter) {
    return *static_cast<Counter**>(luaL_checkudata(L, 1, type));
}

int HandGet(lua_State* L) {
    lua_pushnumber(L, CheckCounter(L)->Get());
    return 1;
}

// Lua calls this with the userdata at index 1 and the key at index 2. lua_tostring gives null for
// a key that is neither a string nor a number, so the null test has to come before strcmp.
int HandIndex(lua_State* L) {
    Counter* counter = CheckCounter(L, kHandProperties);
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "value") == 0) {
        lua_pushnumber(L, counter->value);
        return 1;
    }
    // Returning no results makes an unknown key read as nil in Lua.
    return 0;
}

// Both userdata store the same borrowed pointer and neither metatable has a __gc, so Lua never
// frees the counter. The caller must keep it alive for as long as the globals are used.
void BindByHand(lua_State* L, Counter* counter) {
    // At the same depth as the bound class ("bench.Counter"), so both loops do the same lookups and
    // the difference is the call alone.
    lua_newtable(L);
    // The inner table goes on top of the outer one. Each lua_setfield pops the value it stores, so
    // the two calls leave only the outer table for lua_setglobal, and scripts reach the function
    // as hand.Counter.Add.
    lua_newtable(L);
    lua_pushcfunction(L, HandAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "Counter");
    lua_setglobal(L, "hand");

    // luaL_newmetatable also stores the table in the registry under its name, so it survives the
    // lua_pop below and luaL_setmetatable can find it by name. Registration therefore has to come
    // before the userdata is given its metatable.
    luaL_newmetatable(L, kHandCounter);
    lua_newtable(L);
    lua_pushcfunction(L, HandGet);
    lua_setfield(L, -2, "Get");
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = counter;
    luaL_setmetatable(L, kHandCounter);
    lua_setglobal(L, "handCounter");

    luaL_newmetatable(L, kHandProperties);
    lua_pushcfunction(L, HandIndex);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = counter;
    luaL_setmetatable(L, kHandProperties);
    lua_setglobal(L, "handProperties");
}

// One runtime with the counter bound both ways.
struct World {
    // The registry is filled before the runtime is built with a pointer to it. The counter is
    // created before it is handed to either binding.
    World() {
        registry.Class<Counter>("bench.Counter")
            .Field("value", &Counter::value)
            .Method("Get", &Counter::Get)
            .Method("Add", &Counter::Add);
        engine::lua::LuaRuntimeOptions options;
        options.registry = &registry;
        runtime = std::make_unique<engine::lua::LuaRuntime>(std::move(options));
        counter = std::make_shared<Counter>();
        runtime->SetGlobal("counter", counter);
        BindByHand(runtime->State(), counter.get());
        // Loops(1000) only builds closures that share n. The globals they use are looked up when a
        // loop runs. The static loops feed each result into the next call and end at 1 + 2 + ... +
        // 1000 = 500500; the method and property loops add 3 a thousand times and end at 3000.
        runtime->DoString(R"(
            function Loops(n)
                return {
                    boundStatic = function() local x = 0 for i = 1, n do x = bench.Counter.Add(i, x) end return x end,
                    handStatic = function() local x = 0 for i = 1, n do x = hand.Counter.Add(i, x) end return x end,
                    boundMethod = function() local c, x = counter, 0 for i = 1, n do x = x + c:Get() end return x end,
                    handMethod = function() local c, x = handCounter, 0 for i = 1, n do x = x + c:Get() end return x end,
                    boundProperty = function() local c, x = counter, 0 for i = 1, n do x = x + c.value end return x end,
                    handProperty = function() local c, x = handProperties, 0 for i = 1, n do x = x + c.value end return x end,
                }
            end
            loops = Loops()" +
                          std::to_string(kCount) + R"()
            function Receive(text) received = text end
        )");
    }

    // Declared before the runtime, which is given its address, so it is destroyed after the
    // runtime.
    engine::reflect::Registry registry;
    std::unique_ptr<engine::lua::LuaRuntime> runtime;
    std::shared_ptr<Counter> counter;
};

// Built on first use and then shared, so all benchmarks run in one Lua state. Each must leave the
// Lua stack at the height it found.
World& TheWorld() {
    static World world;
    return world;
}

// Meant to be called after the timing loop, when the iteration count is final. With 200 iterations
// there are 200,000 calls, so 400,000 allocations would be reported as 2 per call.
void CountCalls(benchmark::State& state, size_t allocations) {
    const double calls = static_cast<double>(state.iterations()) * kCount;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
}

// Runs one of the Lua loops per iteration.
void RunLoop(benchmark::State& state, const char* name) {
    World& world = TheWorld();
    lua_State* L = world.runtime->State();
    lua_getglobal(L, "loops");
    lua_getfield(L, -1, name);
    // luaL_ref pops the function, which leaves the loops table for the lua_pop below. The timed
    // part then fetches the function by integer key and does no lookup by name.
    const int loop = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    // Read after the setup, so allocations made while finding the loop are not charged to the
    // calls.
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
        // On success one result is left on the stack, on failure one error message. Both paths pop
        // it, or the stack would grow with each iteration.
        if (lua_pcall(L, 0, 1, 0) != 0) {
            // The message is read before the pop, because Lua may collect the string once it is
            // off the stack.
            state.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
            break;
        }
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    CountCalls(state, vesk::bench::Allocations() - before);
    luaL_unref(L, LUA_REGISTRYINDEX, loop);
}

void BM_BoundStaticCall(benchmark::State& state) { RunLoop(state, "boundStatic"); }
void BM_HandStaticCall(benchmark::State& state) { RunLoop(state, "handStatic"); }
void BM_BoundMethodCall(benchmark::State& state) { RunLoop(state, "boundMethod"); }
void BM_HandMethodCall(benchmark::State& state) { RunLoop(state, "handMethod"); }
void BM_BoundPropertyRead(benchmark::State& state) { RunLoop(state, "boundProperty"); }
void BM_HandPropertyRead(benchmark::State& state) { RunLoop(state, "handProperty"); }

void BM_CachedFunctionCall(benchmark::State& state) {
    World& world = TheWorld();
    // Fetched once outside the loop, so the search by name is not part of the measured call.
    const engine::lua::LuaFunctionRef receive = world.runtime->GetFunction("Receive");
    const std::string text = "hello";
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(receive.Call(text));
    }
    CountCalls(state, vesk::bench::Allocations() - before);
}

void BM_RawPcall(benchmark::State& state) {
    World& world = TheWorld();
    lua_State* L = world.runtime->State();
    lua_getglobal(L, "Receive");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    const std::string text = "hello";
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            // lua_pcall removes the function and its argument and asks for no results, so a
            // successful call leaves the stack as it was.
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_pushlstring(L, text.data(), text.size());
            benchmark::DoNotOptimize(lua_pcall(L, 1, 0, 0));
        }
    }
    CountCalls(state, vesk::bench::Allocations() - before);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

}  // namespace

// The function name becomes the benchmark's name, and main looks medians up by that string.
// Renaming a function means changing main as well.
BENCHMARK(BM_HandStaticCall);
BENCHMARK(BM_BoundStaticCall);
BENCHMARK(BM_HandMethodCall);
BENCHMARK(BM_BoundMethodCall);
BENCHMARK(BM_HandPropertyRead);
BENCHMARK(BM_BoundPropertyRead);
BENCHMARK(BM_RawPcall);
BENCHMARK(BM_CachedFunctionCall);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    // Medians over the repetitions (--benchmark_repetitions=5), both sides from the same run.
    const auto ratio = [](const char* what, const char* bound, const char* hand, double goal) {
        // Captures by value, because the returned lambda runs after ratio has returned and its
        // parameters are gone. The captured pointers refer to string literals, which stay valid.
        return [=](const SummaryReporter& r) {
            const double b = r.Median(bound) / kCount;
            const double h = r.Median(hand) / kCount;
            // Prints only when both medians are positive, which also keeps the division below from
            // dividing by zero. Medians of 60,000 and 50,000 ns print as 60.0 and 50.0 ns with a
            // ratio of 1.20x.
            if (b > 0 && h > 0) {
                std::printf("%s: %.1f ns bound, %.1f ns by hand (medians), ratio %.2fx (goal <= %.2fx)\n", what, b, h,
                            b / h, goal);
            }
        };
    };
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {ratio("static call with two numbers", "BM_BoundStaticCall", "BM_HandStaticCall", 1.5),
         ratio("instance method call", "BM_BoundMethodCall", "BM_HandMethodCall", 2),
         ratio("property read", "BM_BoundPropertyRead", "BM_HandPropertyRead", 2),
         ratio("native call of a cached Lua function with one string", "BM_CachedFunctionCall", "BM_RawPcall", 1.25)});
}
