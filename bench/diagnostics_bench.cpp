// The debug console's capture beside a hand-written floor: a 100-character info line handled (level,
// trace, the filters, the time prefix, kept) against a loop that only formats the same time prefix
// and keeps the line in a vector; and the heap 10,000 kept messages take beside their text bytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "engine/core/Clock.h"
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

}  // namespace

BENCHMARK(BM_HandleLog)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HandKeep)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_KeptMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    using vesk::bench::RatioLine;
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {RatioLine("HandleLog of a 100-character line", "console", "BM_HandleLog", "BM_HandKeep", 3, "ns"),
         MemorySummary});
}
