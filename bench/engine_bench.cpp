// Frame cost of the engine against a plain loop over the same virtual Update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int kCount = 10'000;

// Every benchmark here handles kCount items a run; report the time per item too.
void CountItems(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Out of line, so the call is a real one, as it is for game code in another file.
class Empty : public engine::Component {
public:
    [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

void StepFrames(engine::testing::Harness& h, benchmark::State& state) {
    h.Step();  // Start pass
    engine::Engine& e = h.GetEngine();
    for (auto _ : state) e.Step(1.0f / 60);
}

// The floor: the same components' virtual Update called from a plain vector of pointers.
void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::testing::Harness h;
    std::vector<engine::Component*> items;
    for (int i = 0; i < kCount; ++i) items.push_back(engine::GameObject::Create("c")->AddComponent<Empty>());
    benchmark::DoNotOptimize(items.data());
    for (auto _ : state) {
        for (engine::Component* c : items) c->Update();
    }
    CountItems(state);
}

void BM_StepComponents(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("c")->AddComponent<Empty>();
    StepFrames(h, state);
    CountItems(state);
}

class Waiter : public engine::Component {};

engine::Routine WaitForever() {
    for (;;) co_await engine::NextFrame{};
}

void BM_StepRoutines(benchmark::State& state) {
    engine::testing::Harness h;
    auto* host = engine::GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(WaitForever());
    StepFrames(h, state);
    CountItems(state);
}

}  // namespace

BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_StepComponents);
BENCHMARK(BM_StepRoutines);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    return vesk::bench::RunWithSummaries(argc, argv, {[](const SummaryReporter& r) {
                                             const double plain = r.Best("BM_PlainVirtualLoop") / kCount;
                                             const double step = r.Best("BM_StepComponents") / kCount;
                                             if (plain > 0 && step > 0) {
                                                 std::printf(
                                                     "per-component frame cost: %.2f ns, plain virtual loop: %.2f ns, "
                                                     "ratio %.2fx (target <= 3x)\n",
                                                     step, plain, step / plain);
                                             }
                                         }});
}
