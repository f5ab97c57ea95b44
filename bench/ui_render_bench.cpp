// The toolkit's per-change work against hand-written loops doing the same: each case is a pair of
// benchmarks (the toolkit's, the floor) and a line in the summary with its ratio and goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CContainer.h"
#include "ui/Core/CLabel.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// A null parent leaves the rect at the root, as the canvas and the cells that are attached later
// need. The size is set after the parenting, so the parenting cannot alter it afterwards.
RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vector2 size) {
    auto* rect = engine::GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
}

// ---- Content bounds of a scroll container

constexpr int kChildren = 1000;
// Ten columns of 60 fill the container's width of 600; 1000 children then make 100 rows of 40, a
// height of 4000 against a view of 800.
constexpr int kColumns = 10;
constexpr Vector2 kCell{60, 40};

// A 600 x 800 container whose content holds the cells in rows, sized from them by a frame.
struct Container {
    // Declared first, so the harness is up before the constructor body makes any object and is the
    // last member to be destroyed.
    engine::testing::Harness h;
    CContainer* container = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> cells;

    Container() {
        RectTransform* canvas = MakeRect("Canvas", nullptr, {100, 100});
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        RectTransform* view = MakeRect("Scroll", canvas, {600, 800});
        // The view stays inactive while the container is added and wired, so that activation finds
        // the content and the mask already set.
        view->GetGameObject()->SetActive(false);
        RectTransform* mask = MakeRect("Mask", view, {600, 800});
        content = MakeRect("Content", mask, {600, 800});
        container = view->GetGameObject()->AddComponent<CContainer>();
        container->SetContent(content);
        container->mask = mask->GetGameObject()->AddComponent<engine::Mask>();
        view->GetGameObject()->SetActive(true);
        for (int i = 0; i < kChildren; ++i) {
            RectTransform* cell = MakeRect("Cell", nullptr, kCell);
            // Integer division gives the row, and y runs downwards as negative: cell 25 is in
            // column 5 of row 2, so its top left is (300, -80).
            const Vector2 topLeft{static_cast<float>(i % kColumns) * kCell.x,
                                  -static_cast<float>(i / kColumns) * kCell.y};
            // Half a cell right and down turns the corner into the cell's centre, (330, -100) for
            // cell 25. The cells abut without gaps, so the row heights add up to the bounds
            // checked later.
            container->AddChild(cell, topLeft + Vector2(kCell.x / 2, -kCell.y / 2));
            cells.push_back(cell);
        }
        // The benchmarks record the content's size after this frame, so it has to follow the last
        // AddChild.
        h.Step();
    }
    void Resize(const Vector2& size) {
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    }
};

void BM_ContainerBoundsAfterChange(benchmark::State& state) {
    Container world;
    const Vector2 sized{world.content->GetRect().width, world.content->GetRect().height};
    for (auto _ : state) {
        // As a frame leaves it: the content at the size its last bounds gave.
        state.PauseTiming();
        world.Resize(sized);
        // Only ContentChanged and GetBounds are timed, not the restore. The floor pauses at the
        // same place, so the cost of pausing falls on both sides.
        state.ResumeTiming();
        world.container->ContentChanged(false);
        benchmark::DoNotOptimize(world.container->GetBounds());
    }
    const engine::Bounds bounds = world.container->GetBounds();
    // Extents are half sizes, hence the doubling. 1000 / 10 is 100 rows in integers, times 40 is
    // 4000; whole numbers this small are exact in float, so the comparison needs no tolerance.
    if (bounds.extents.y * 2 != kChildren / kColumns * kCell.y) state.SkipWithError("the bounds miss the cells");
    state.SetItemsProcessed(state.iterations() * kChildren);
}

// The floor: the content's and every cell's local corners, through the cell's local matrix, into
// one box.
void BM_HandCornerBounds(benchmark::State& state) {
    Container world;
    const Vector2 sized{world.content->GetRect().width, world.content->GetRect().height};
    for (auto _ : state) {
        state.PauseTiming();
        world.Resize(sized);
        state.ResumeTiming();
        // Starting from inverted infinities, the first corner replaces both ends of the box, so no
        // point needs special handling.
        constexpr float inf = std::numeric_limits<float>::infinity();
        Vector3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
        const auto take = [&lo, &hi](const Vector3& p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        };
        // The content's own corners are already in its space and go in without a matrix.
        for (const Vector3& corner : world.content->GetLocalCorners()) take(corner);
        for (const RectTransform* cell : world.cells) {
            // One matrix from the cell's local values is enough while the cells sit directly under
            // the content; a level between them would need its own matrix too.
            const engine::Matrix4x4 toContent =
                engine::Matrix4x4::TRS(cell->LocalPosition(), cell->LocalRotation(), cell->LocalScale());
            for (const Vector3& corner : cell->GetLocalCorners()) take(toContent.MultiplyPoint3x4(corner));
        }
        engine::Bounds bounds;
        bounds.SetMinMax(lo, hi);
        benchmark::DoNotOptimize(bounds);
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}

// ---- Data set on script-bound renders

constexpr int kRenders = 1000;

// 1,000 renders bound to one script class and attached to cells with a default label, as a list
// leaves them; each item is a table without a "label", so the label lookup runs and writes nothing.
struct BoundRenders {
    engine::testing::Harness h;
    // Members are destroyed in reverse order: the function reference, items and renders, which
    // hold on to script objects, go before the runtime, and the runtime goes before the registry
    // and error list it was made with. Keep that order when adding members.
    engine::reflect::Registry registry;
    std::vector<std::string> errors;
    std::unique_ptr<engine::lua::LuaRuntime> runtime;
    std::vector<std::shared_ptr<BaseRender>> renders;
    std::vector<engine::reflect::ScriptValue> items;
    engine::lua::LuaFunctionRef handLoop;

    BoundRenders() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        runtime = engine::testing::NewScriptRuntime(registry, errors);
        // The class does as little as it can, one field write, so the cost of the call dominates.
        // The tables are globals because Keep, HandLoop, AllSet and the raw benchmark all reach
        // them by name.
        runtime->DoString(R"(
            Cell = {}
            function Cell.new() return {} end
            function Cell.setData(self, data) self.data = data end
            instances, items = {}, {}
            for i = 1, )" +
                          std::to_string(kRenders) + R"( do items[i] = { id = i } end
            function Keep(i, instance) instances[i] = instance end
            -- The floor: the same function called with the same tables from a Lua loop.
            function HandLoop()
                local setData, instances, items = Cell.setData, instances, items
                for i = 1, #items do setData(instances[i], items[i]) end
            end
        )");
        const auto globals = runtime->GetTable("_G");
        const auto cls = globals.Get<std::shared_ptr<engine::reflect::ScriptTable>>("Cell").value_or(nullptr);
        const auto list = globals.Get<std::shared_ptr<engine::reflect::ScriptTable>>("items").value_or(nullptr);
        // Without the class or the items the renders stay empty, which BM_RenderSetData detects by
        // their count.
        if (!cls || !list) return;
        items = list->Items();
        const engine::lua::LuaFunctionRef keep = runtime->GetFunction("Keep");
        for (int i = 0; i < kRenders; ++i) {
            RectTransform* rect = MakeRect("Cell", nullptr, kCell);
            auto* cell = rect->GetGameObject()->AddComponent<CBaseRender>();
            cell->defaultLabel = MakeRect("Label", rect, kCell)->GetGameObject()->AddComponent<CLabel>();
            auto render = std::make_shared<BaseRender>();
            // Binding comes before Keep, which needs the render's luaInstance.
            render->BindLuaRender(cls, nullptr);
            render->SetRender(cell);
            // Lua counts from 1: render 0 is kept as instances[1] and pairs with items[1], whose
            // id is 1. AllSet relies on this pairing.
            keep.Call(i + 1, render->luaInstance);
            renders.push_back(std::move(render));
        }
        // HandLoop reads the globals afresh on each call, so it sees the instances kept after it
        // was defined.
        handLoop = runtime->GetFunction("HandLoop");
    }

    // Every instance holds its item: what both sides write.
    bool AllSet() {
        // rawequal compares table identity, so an instance holding another item's table fails, as
        // does one with no data. One mismatch keeps allSet false for the rest of the loop.
        runtime->DoString(R"(
            allSet = true
            for i = 1, #items do allSet = allSet and rawequal(instances[i].data, items[i]) end
        )");
        return runtime->GetTable("_G").Get<bool>("allSet").value_or(false) && errors.empty();
    }
};

void BM_RenderSetData(benchmark::State& state) {
    BoundRenders world;
    if (world.renders.size() != kRenders) state.SkipWithError("the renders are not bound");
    for (auto _ : state) {
        for (int i = 0; i < kRenders; ++i) world.renders[i]->SetData(world.items[i]);
    }
    if (!world.AllSet()) state.SkipWithError("setData did not run on every render");
    state.SetItemsProcessed(state.iterations() * kRenders);
}

void BM_HandLuaSetDataLoop(benchmark::State& state) {
    BoundRenders world;
    // One call into Lua covers all 1000 setData calls, so the crossing from native code is paid
    // once per pass, against once per render in BM_RenderSetData.
    for (auto _ : state) benchmark::DoNotOptimize(world.handLoop.Call());
    if (!world.AllSet()) state.SkipWithError("the loop did not run");
    state.SetItemsProcessed(state.iterations() * kRenders);
}

// What a native call costs at least: the same function, instance and item pushed from registry
// references and called with lua_pcall, no handler, no label.
void BM_RawPcallSetData(benchmark::State& state) {
    BoundRenders world;
    lua_State* L = world.runtime->State();
    lua_getglobal(L, "Cell");
    lua_getfield(L, -1, "setData");
    // luaL_ref pops the function it stores, leaving only Cell on the stack for the pop below.
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    std::vector<int> instances, items;
    lua_getglobal(L, "instances");
    lua_getglobal(L, "items");
    for (int i = 1; i <= kRenders; ++i) {
        // instances sits at -2 and items at -1. Each rawgeti pushes one value and luaL_ref pops it
        // again, so both indices hold for the whole loop.
        lua_rawgeti(L, -2, i);
        instances.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        lua_rawgeti(L, -1, i);
        items.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    }
    lua_pop(L, 2);
    for (auto _ : state) {
        for (int i = 0; i < kRenders; ++i) {
            // The function goes first, then self and the data. A successful lua_pcall with two
            // arguments and no results removes all three, so the stack is level for the next call.
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_rawgeti(L, LUA_REGISTRYINDEX, instances[i]);
            lua_rawgeti(L, LUA_REGISTRYINDEX, items[i]);
            benchmark::DoNotOptimize(lua_pcall(L, 2, 0, 0));
        }
    }
    // The references lead to the same tables the globals hold, so the check by name covers these
    // calls too.
    if (!world.AllSet()) state.SkipWithError("the calls did not run");
    state.SetItemsProcessed(state.iterations() * kRenders);
}

}  // namespace

// The function names registered here are the strings main looks results up by; rename both
// together.
BENCHMARK(BM_ContainerBoundsAfterChange)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandCornerBounds)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSetData)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandLuaSetDataLoop)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawPcallSetData)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    const auto ratio = [](const char* what, const char* measured, const char* hand, double goal) {
        return vesk::bench::RatioLine(what, "toolkit", measured, hand, goal);
    };
    // Beside the least a native call into the scripts costs; for reading the first ratio, no goal.
    const auto floor = [](const char* what, const char* toolkit, const char* raw) {
        // Captured by copy, because the returned function runs after this lambda has ended. The
        // pointers stay valid as they point to string literals.
        return [=](const SummaryReporter& r) {
            const double t = r.Median(toolkit), f = r.Median(raw);
            // Without two positive medians the line is left out, which also keeps the division
            // sound. Medians of 300 and 200 would print a ratio of 1.50x.
            if (t > 0 && f > 0) {
                std::printf("%s: toolkit %.1f us, raw lua_pcall %.1f us (medians), ratio %.2fx\n", what, t, f, t / f);
            }
        };
    };
    // One line per case.
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {ratio("content bounds after a change, 1000 children", "BM_ContainerBoundsAfterChange", "BM_HandCornerBounds",
               2),
         ratio("SetData on 1000 script-bound renders", "BM_RenderSetData", "BM_HandLuaSetDataLoop", 1.5),
         floor("SetData on 1000 script-bound renders", "BM_RenderSetData", "BM_RawPcallSetData")});
}
