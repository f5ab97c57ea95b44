// Frame cost of the engine against a plain loop over the same virtual Update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// Both bodies are out of line, so both loops pay a real call, as they would for game code in
// another file; the plain loop could otherwise be inlined by speculative devirtualisation.
class Empty : public engine::Component {
public:
    [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

void StepFrames(engine::testing::Harness& h, benchmark::State& state) {
    h.Step();  // Start pass
    engine::Engine& e = h.GetEngine();
    for (auto _ : state) e.Step(1.0f / 60);
}

class Plain {
public:
    virtual ~Plain() = default;
    [[gnu::noinline]] virtual void Update() { benchmark::ClobberMemory(); }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> owned;
    std::vector<Plain*> items;
    for (int i = 0; i < kCount; ++i) {
        owned.push_back(std::make_unique<Plain>());
        items.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (Plain* p : items) p->Update();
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

// Prints the ratio of the engine's per-component cost to the plain loop's, measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double perItem = run.GetAdjustedRealTime() / kCount;
            if (run.benchmark_name() == "BM_PlainVirtualLoop") _plain = perItem;
            if (run.benchmark_name() == "BM_StepComponents") _step = perItem;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (_plain > 0 && _step > 0) {
            std::printf("per-component frame cost: %.2f ns, plain virtual loop: %.2f ns, ratio %.2fx (target <= 3x)\n",
                        _step, _plain, _step / _plain);
        }
    }

private:
    double _plain = 0, _step = 0;
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
