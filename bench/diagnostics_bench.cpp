// The debug console's capture beside a hand-written floor: a 100-character info line handled (level,
// trace, the filters, the time prefix, kept) against a loop that only formats the same time prefix
// and keeps the line in a vector; and the heap 10,000 kept messages take beside their text bytes.
// Then one memory sample over 1,000, 10,000 and 100,000 loaded objects (half small textures, half
// scene objects, each with its transform) beside a plain loop summing the same sizes over vectors
// of the same objects: the cost per object should stay flat and within 3x of the loop.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/Memory/MemorySampler.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Profiler.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using Assets::Script::Module::DebugConsole::DebugConsole;
using Assets::Script::Module::DebugConsole::DebugConsoleMsg;

constexpr size_t kKept = DebugConsole::kMaxMsgCount;

// A line no default filter drops, as most of a session's are.
const std::string& Line() {
    static const std::string line = [] {
        std::string text = "[Info](9:5:7:120)-LoadComplete ui/loginsystem/prefabs/debugconsole.ab ";
        while (text.size() < 100) text += 'x';
        return text;
    }();
    return line;
}

// A console started as the debugger window starts it, without its engine log subscription: the
// benchmark hands the lines over itself.
DebugConsole& Console() {
    DebugConsole& console = DebugConsole::Instance();
    console.SetInfoTag(true);
    console.Init();
    return console;
}

void BM_HandleLog(benchmark::State& state) {
    engine::testing::Harness h;
    DebugConsole& console = Console();
    const std::string& line = Line();
    for (auto _ : state) {
        // Both sides keep at most a full list, as the count check does.
        if (console.msgList.size() == kKept) console.msgList.clear();
        console.HandleLog(line, "", engine::LogType::Log);
    }
    DebugConsole::DestroyInstance();
}

void AppendNumber(std::string& out, int32_t n) {
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void BM_HandKeep(benchmark::State& state) {
    engine::testing::Harness h;
    std::vector<std::string> kept;
    const std::string& line = Line();
    for (auto _ : state) {
        if (kept.size() == kKept) kept.clear();
        const engine::LocalDateTime now = engine::LocalNow();
        std::string text;
        text.reserve(line.size() + 9);
        AppendNumber(text, now.hour);
        text += ':';
        AppendNumber(text, now.minute);
        text += ':';
        AppendNumber(text, now.second);
        text += ' ';
        text += line;
        kept.push_back(std::move(text));
    }
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// The list's heap with 10,000 lines kept: the records, their texts and traces, and the list's spare
// room, beside the bytes of those texts and traces.
void BM_KeptMemory(benchmark::State& state) {
    engine::testing::Harness h;
    DebugConsole& console = Console();
    const std::string& line = Line();
    double heap = 0, text = 0;
    for (auto _ : state) {
        std::vector<DebugConsoleMsg>().swap(console.msgList);
        const size_t before = HeapInUse();
        for (size_t i = 0; i < kKept; ++i) console.HandleLog(line, "", engine::LogType::Log);
        heap = static_cast<double>(HeapInUse() - before);
        text = 0;
        for (const DebugConsoleMsg& m : console.msgList) text += static_cast<double>(m.msg.size() + m.trace.size());
    }
    state.counters["heap_bytes"] = heap;
    state.counters["text_bytes"] = text;
    DebugConsole::DestroyInstance();
}

void MemorySummary(const vesk::bench::SummaryReporter& r) {
    const double heap = r.MedianCounter("BM_KeptMemory", "heap_bytes");
    const double text = r.MedianCounter("BM_KeptMemory", "text_bytes");
    if (heap > 0 && text > 0) {
        std::printf(
            "10,000 kept messages: heap %.0f bytes, their texts and traces %.0f bytes, ratio %.2fx (goal <= 2x)\n",
            heap, text, heap / text);
    }
}

// The loaded world of a memory sample: `count` objects, half textures, half scene objects.
struct LoadedWorld {
    explicit LoadedWorld(int64_t count) {
        for (int64_t i = 0; i < count / 2; ++i) {
            textures.push_back(engine::MakeAsset<engine::Texture2D>(2, 2));
            objects.push_back(engine::GameObject::Create("object"));
        }
    }
    engine::testing::Harness h;
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    std::vector<engine::GameObject*> objects;
};

void BM_MemorySample(benchmark::State& state) {
    LoadedWorld world(state.range(0));
    int64_t bytes = 0;
    for (auto _ : state) {
        const Qy::Diagnostics::MemorySample sample = Qy::Diagnostics::MemorySampler::Take();
        bytes = sample.Of(engine::LoadedKind::Texture).bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: the same sizes summed straight from vectors of the objects, no walk, no kinds.
void BM_HandSum(benchmark::State& state) {
    LoadedWorld world(state.range(0));
    const int64_t textureOverhead = engine::Profiler::Overhead(engine::LoadedKind::Texture);
    const int64_t objectOverhead = engine::Profiler::Overhead(engine::LoadedKind::GameObject);
    const int64_t componentOverhead = engine::Profiler::Overhead(engine::LoadedKind::Component);
    for (auto _ : state) {
        int64_t textures = 0, objects = 0, components = 0;
        for (const auto& t : world.textures) {
            textures += static_cast<int64_t>(t->GetRawTextureData().size()) + textureOverhead +
                        static_cast<int64_t>(t->Name().size());
        }
        for (const engine::GameObject* go : world.objects) {
            objects += objectOverhead + static_cast<int64_t>(go->Name().size());
            const engine::Transform* transform = go->GetTransform();
            components += componentOverhead + static_cast<int64_t>(transform->Name().size());
        }
        benchmark::DoNotOptimize(textures);
        benchmark::DoNotOptimize(objects);
        benchmark::DoNotOptimize(components);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SampleSummary(const vesk::bench::SummaryReporter& r) {
    for (const char* n : {"1000", "10000", "100000"}) {
        const double m = r.Median(std::string("BM_MemorySample/") + n);
        const double hand = r.Median(std::string("BM_HandSum/") + n);
        if (m <= 0 || hand <= 0) continue;
        const double objects = std::stod(n);
        std::printf(
            "memory sample over %s objects: %.1f ns an object, plain loop %.1f ns, ratio %.2fx (goal <= 3x, flat)\n", n,
            m * 1000 / objects, hand * 1000 / objects, m / hand);
    }
}

}  // namespace

BENCHMARK(BM_MemorySample)->Arg(1000)->Arg(10000)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandSum)->Arg(1000)->Arg(10000)->Arg(100000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandleLog)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HandKeep)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_KeptMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    using vesk::bench::RatioLine;
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {RatioLine("HandleLog of a 100-character line", "console", "BM_HandleLog", "BM_HandKeep", 3, "ns"),
         MemorySummary, SampleSummary});
}
