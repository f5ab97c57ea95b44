// The foundation's hot paths, each beside the floor it is measured against in the same run:
// a log call no output takes and a file log line against fwrite + fflush; a scheduler tick against
// the number of registered interval callbacks; packet writing and reading through ByteArray against
// a hand-written big-endian loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "foundation/Util/LogRedact.h"

namespace {

// ---- log

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;

// Runs three separate groups of benchmarks whose results meet only in main, where they are looked
// up by name and printed as figures and ratios. The log and scheduler benchmarks set up state
// shared by the whole process and release it before returning, while their harness still exists.
// The two byte benchmarks walk one field list, built on first use, so they write and read the same
// stream. That list also tells the readers what comes next, as the stream carries no type marks.
constexpr const char* kMessage = "LoopManager tick took longer than the frame budget";

// A desktop platform, so file lines are written by the caller.
engine::testing::HarnessOptions Desktop() {
    engine::testing::HarnessOptions options;
    options.facts.platform = engine::RuntimePlatform::LinuxPlayer;
    return options;
}

// Initialises the log first and then sets all three outputs, so a benchmark does not depend on the
// levels an earlier one chose.
void SetMasks(LogLevel editor, LogLevel file, LogLevel game) {
    GLog::InitLog();
    GLog::SetLogLevel(LogShowType::Editor, editor);
    GLog::SetLogLevel(LogShowType::WriteFile, file);
    GLog::SetLogLevel(LogShowType::GameConsole, game);
}

void BM_LogNoOutputAccepts(benchmark::State& state) {
    engine::testing::Harness h(Desktop());
    // With every output at None, the loop times just the call and the decision to drop the
    // message.
    SetMasks(LogLevel::None, LogLevel::None, LogLevel::None);
    for (auto _ : state) GLog::Info(kMessage);
    GLog::ReleaseLog();
}

void BM_LogFileLine(benchmark::State& state) {
    engine::testing::Harness h(Desktop());
    SetMasks(LogLevel::None, LogLevel::All, LogLevel::None);
    // A configured client has its secret settings registered: each line is searched for them.
    for (const char* secret : {"BenchAppSecret16", "BenchSignKey0016"}) Qy::LogRedact::AddSecret(secret);
    GLog::Info(kMessage);  // opens the file outside the timed loop
    for (auto _ : state) GLog::Info(kMessage);
    GLog::ReleaseLog();
}

// What the file line costs at the least: the same bytes, written and flushed to an open file.
void BM_FwriteFlushLine(benchmark::State& state) {
    engine::testing::Harness h(Desktop());
    // The same message in a fixed prefix of 19 characters, 50 of text and two newlines: 71 bytes a
    // line.
    const std::string line = std::string("[Info](08:00:00:0)-") + kMessage + "\n\n";
    std::FILE* file = std::fopen((h.PersistentPath() + "/plain.txt").c_str(), "ab");
    if (!file) {
        state.SkipWithError("cannot open the plain file");
        // After SkipWithError the function must leave without entering the timed loop.
        return;
    }
    for (auto _ : state) {
        std::fwrite(line.data(), 1, line.size(), file);
        // Flushing after each line hands it to the operating system at once; without this, stdio
        // would gather many lines into one write and the floor would be far too low.
        std::fflush(file);
    }
    std::fclose(file);
}

// ---- scheduler

using Qy::LoopManager;

// The number due stays the same at each table size, so growth in the tick time comes from the idle
// entries.
constexpr int64_t kDue = 10;

void BM_LoopIntervals(benchmark::State& state) {
    const int64_t registered = state.range(0);
    engine::testing::Harness h;
    Assets::Plugins::Scripts::Comlib::GLog::InitLog();
    // The library may call this function several times while it settles on an iteration count, and
    // entries left from an earlier call would add to the number due.
    LoopManager::Dispose();
    int64_t fired = 0;
    // The due ones are spread through the table; a negative interval is due in every tick, so the frame time can
    // stand still and the figure is the tick alone.
    for (int64_t i = 0; i < registered; ++i) {
        // With 1,000 registered the step is 100, so entries 0, 100 and so on to 900 are due: ten.
        // The count must be at least kDue, or the step is zero and the modulo divides by zero, and
        // a multiple of it to give exactly ten.
        const bool due = i % (registered / kDue) == 0;
        // The callback holds a reference to the local counter, so the entries must be disposed of
        // before this function returns. The idle entries wait 1e9 seconds, about 31 years.
        LoopManager::AddToInterval(
            nullptr, [&fired] { ++fired; }, due ? -1.0f : 1e9f);
    }
    h.Step();
    LoopManager::Loop();  // applies the registrations
    // Drops whatever fired while the registrations were applied, so the count covers the timed
    // ticks alone.
    fired = 0;
    for (auto _ : state) LoopManager::Loop();
    // Shows that the callbacks really ran: the figure should equal kDue.
    state.counters["due_per_tick"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
    LoopManager::Dispose();
    Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
}

// ---- byte buffer

using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;

constexpr size_t kBytes = 1 << 20;

// A packet stream as the scripts write it: ids and counters between short names.
struct Field {
    bool isText;
    int32_t number;
    std::string text;
};

std::vector<Field> MakeFields() {
    const char* names[] = {"hero", "player_42", "guild", "item_sword", "中文名", "x", "boss_dragon", "ok"};
    std::vector<Field> fields;
    size_t bytes = 0;
    // Stops at the first field that reaches kBytes, so the stream may run a few bytes over 1 MiB.
    for (int32_t i = 0; bytes < kBytes; ++i) {
        if (i % 3 == 2) {
            // Every third field is text. As 3 and 8 share no factor, the index i % 8 comes round
            // to all eight names: 2, 5, 0, 3, 6, 1, 4, 7.
            fields.push_back({true, 0, names[i % 8]});
            // Two bytes of length and then the text, counted in bytes and not characters: "guild"
            // takes 7.
            bytes += 2 + fields.back().text.size();
        } else {
            // The product is taken unsigned so that it wraps instead of overflowing, which spreads
            // the numbers over the whole 32-bit range, negative ones included.
            fields.push_back({false, static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u), {}});
            bytes += 4;
        }
    }
    return fields;
}

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = MakeFields();
    return fields;
}

// Must follow the layout the writers use: the hand-written loop sizes its buffer from this sum and
// writes with no bounds check.
size_t StreamSize() {
    size_t bytes = 0;
    for (const Field& f : Fields()) bytes += f.isText ? 2 + f.text.size() : 4;
    return bytes;
}

void CountBytes(benchmark::State& state) {
    // Each iteration writes the stream and reads it back, but its bytes are counted once.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(StreamSize()));
}

inline void StoreBig32(uint8_t* at, uint32_t v) {
    // The swap gives big-endian order on a little-endian machine: 0x01020304 is stored as 01 02 03
    // 04. The copy through memcpy allows any address, which is needed because names of odd length
    // leave later numbers unaligned.
    v = __builtin_bswap32(v);
    std::memcpy(at, &v, 4);
}

inline uint32_t LoadBig32(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return __builtin_bswap32(v);
}

void BM_HandWrittenLoop(benchmark::State& state) {
    const std::vector<Field>& fields = Fields();
    std::vector<uint8_t> buffer(StreamSize());
    for (auto _ : state) {
        uint8_t* p = buffer.data();
        for (const Field& f : fields) {
            if (f.isText) {
                // High byte first, so the 11 bytes of "boss_dragon" are announced as 00 0B. Two
                // bytes can announce at most 65,535.
                p[0] = static_cast<uint8_t>(f.text.size() >> 8);
                p[1] = static_cast<uint8_t>(f.text.size());
                std::memcpy(p + 2, f.text.data(), f.text.size());
                p += 2 + f.text.size();
            } else {
                StoreBig32(p, static_cast<uint32_t>(f.number));
                p += 4;
            }
        }
        // A barrier to the compiler between the two halves, so that the writes are not merged with
        // the reads below.
        benchmark::ClobberMemory();
        const uint8_t* q = buffer.data();
        int64_t sum = 0;
        for (const Field& f : fields) {
            if (f.isText) {
                const size_t n = static_cast<size_t>(q[0] << 8 | q[1]);
                // Builds a real string because ReadUtf returns one, so both sides pay for the
                // copy.
                std::string text(reinterpret_cast<const char*>(q + 2), n);
                benchmark::DoNotOptimize(text);
                sum += static_cast<int64_t>(text.size());
                q += 2 + n;
            } else {
                // Back to signed before adding, so negative numbers count in the sum as they do
                // with ReadInt.
                sum += static_cast<int32_t>(LoadBig32(q));
                q += 4;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    CountBytes(state);
}

void BM_ByteArray(benchmark::State& state) {
    const std::vector<Field>& fields = Fields();
    // Taken once and cleared in each iteration, as the hand-written side also keeps one buffer for
    // the whole run.
    ByteArrayPtr ba = ByteArray::GetByteArray();
    for (auto _ : state) {
        ba->Clear();
        for (const Field& f : fields) {
            if (f.isText) {
                ba->WriteUtf(f.text);
            } else {
                ba->WriteInt(f.number);
            }
        }
        benchmark::ClobberMemory();
        // Writing leaves the position at the end, so it goes back to the start before the first
        // read.
        ba->SetPosition(0);
        int64_t sum = 0;
        for (const Field& f : fields) {
            if (f.isText) {
                std::string text = ba->ReadUtf();
                benchmark::DoNotOptimize(text);
                sum += static_cast<int64_t>(text.size());
            } else {
                sum += ba->ReadInt();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    ba->Dispose();
    CountBytes(state);
}

}  // namespace

BENCHMARK(BM_LogNoOutputAccepts);
BENCHMARK(BM_LogFileLine);
BENCHMARK(BM_FwriteFlushLine);
// Each argument becomes part of the benchmark's name, as in BM_LoopIntervals/1000, and main looks
// the results up by those names.
BENCHMARK(BM_LoopIntervals)->Arg(1'000)->Arg(10'000)->Arg(100'000);
// Repeated, and the ratio taken from each side's fastest run, so that a busy machine skews it less.
BENCHMARK(BM_HandWrittenLoop)->Repetitions(5);
BENCHMARK(BM_ByteArray)->Repetitions(5);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {[](const SummaryReporter& r) {
             // A result of zero counts as no result and prints nothing, so a run limited to some
             // benchmarks gives only the lines it has figures for.
             if (double ns = r.Best("BM_LogNoOutputAccepts")) {
                 std::printf("log call no output accepts: %.2f ns (target < 5 ns)\n", ns);
             }
             const double line = r.Best("BM_LogFileLine"), plain = r.Best("BM_FwriteFlushLine");
             if (line > 0 && plain > 0) {
                 std::printf("file log line: %.0f ns, fwrite + fflush: %.0f ns, ratio %.2fx (target <= 1.5x)\n", line,
                             plain, line / plain);
             }
         },
         [](const SummaryReporter& r) {
             for (const char* n : {"1000", "10000", "100000"}) {
                 if (double ns = r.Best(std::string("BM_LoopIntervals/") + n)) {
                     std::printf("tick with %s interval callbacks (%lld due): %.1f ns\n", n,
                                 static_cast<long long>(kDue), ns);
                 }
             }
             // Both ends have the same ten callbacks due, so a ratio near 1 means the idle entries
             // cost almost nothing per tick.
             const double small = r.Best("BM_LoopIntervals/1000"), large = r.Best("BM_LoopIntervals/100000");
             if (small > 0 && large > 0) {
                 std::printf("growth 100k/1k: %.2fx (a walk of every entry would be about 100x)\n", large / small);
             }
         },
         [](const SummaryReporter& r) {
             // Scales the times from the stream's real size to exactly 1 MiB. The factor is 1 or
             // slightly less, and it cancels out in the ratio.
             const double perMiB = static_cast<double>(1 << 20) / static_cast<double>(StreamSize());
             const double plain = r.Best("BM_HandWrittenLoop") * perMiB, bytes = r.Best("BM_ByteArray") * perMiB;
             if (plain > 0 && bytes > 0) {
                 std::printf(
                     "write+read of 1 MiB (fastest of 5): ByteArray %.1f us, hand-written loop %.1f us, ratio %.2fx "
                     "(target <= 2x)\n",
                     bytes / 1000, plain / 1000, bytes / plain);
             }
         }});
}
