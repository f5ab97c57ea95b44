// Web requests through the frame pump against the curl command-line tool, both fetching the
// same URLs from the same loopback server in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/web/WebManager.h"
#include "engine/web/WebRequest.h"

extern char** environ;

namespace {

constexpr int kSmallCount = 1000;
constexpr size_t kSmallBytes = 1024;
// Also the degree of parallelism: it sets the engine's connection limit per host and curl's
// --parallel-max, so both sides may run all ten transfers at once.
constexpr int kBigCount = 10;
constexpr size_t kBigBytes = size_t{10} * 1024 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;

// Borrowed from main, which sets it before the benchmarks run. Urls dereferences it without a
// check.
engine::testing::HttpServer* g_server = nullptr;

// Numbers the query so that no two requests of a round share a URL, as in /small?i=0 and
// /small?i=1. The bodies are registered under the bare path, so this relies on the server ignoring
// the query when it looks them up.
std::vector<std::string> Urls(const char* path, int count) {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i) urls.push_back(g_server->Url(std::string(path) + "?i=" + std::to_string(i)));
    return urls;
}

// Runs curl once with the arguments and waits for it; false when it failed.
bool RunCurl(std::vector<std::string> args) {
    // A program expects its own name as argv[0]. The insertion must come before the pointers are
    // collected, since it moves the strings.
    args.insert(args.begin(), "curl");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Every body lands in /dev/null, as ours lands in memory.
std::vector<std::string> CurlArgs(const std::vector<std::string>& urls) {
    std::vector<std::string> args = {"-s", "--fail"};
    // One -o covers one URL, so each URL brings its own; a body without one would go to standard
    // output. For 1,000 URLs this makes 3,002 arguments.
    for (const std::string& url : urls) {
        args.push_back("-o");
        args.push_back("/dev/null");
        args.push_back(url);
    }
    return args;
}

// True for an empty list. Done covers failed requests as well, so the caller still has to check
// each result.
bool AllDone(const std::vector<std::shared_ptr<engine::WebRequest>>& requests) {
    for (const auto& r : requests) {
        if (!r->IsDone()) return false;
    }
    return true;
}

void BM_SequentialGets_Engine(benchmark::State& state) {
    engine::testing::Harness h;
    engine::Engine& e = h.GetEngine();
    // Built before the timed loop, so the string work is not measured.
    const std::vector<std::string> urls = Urls("/small", kSmallCount);
    for (auto _ : state) {
        for (const std::string& url : urls) {
            // The next request is created only when this one is done, which keeps a single
            // transfer in flight, as curl does without --parallel.
            auto request = engine::WebRequest::Get(url)->Send();
            while (!request->IsDone()) e.Step(1.0f / 60);
            // The size is checked too, so a short body cannot pass as a fast request.
            if (request->Result() != engine::WebResult::Success || request->Data().size() != kSmallBytes) {
                state.SkipWithError(("GET failed: " + request->Error()).c_str());
                return;
            }
        }
    }
    // Each iteration is a full round of 1,000 requests; 3 iterations in 1.5 s show as 2,000
    // requests per second.
    state.counters["req_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSmallCount, benchmark::Counter::kIsRate);
}

void BM_SequentialGets_CurlCli(benchmark::State& state) {
    // All 1,000 URLs go to one curl process, so its start-up cost is spread over the round and it
    // can reuse its connection between requests.
    const std::vector<std::string> args = CurlArgs(Urls("/small", kSmallCount));
    for (auto _ : state) {
        if (!RunCurl(args)) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.counters["req_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSmallCount, benchmark::Counter::kIsRate);
}

// One iteration moves 10 bodies of 10 MiB, that is 100 MiB, so 5 iterations in 2 s show as 250
// MiB/s.
void CountBigBytes(benchmark::State& state) {
    state.counters["MiB_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBigCount * static_cast<double>(kBigBytes) / kMiB,
                           benchmark::Counter::kIsRate);
}

// Bodies go to /dev/null, as curl's do; ToMemory keeps them, which adds the page faults and
// copies of 100 MiB of fresh memory per round.
void ParallelDownloads(benchmark::State& state, bool toMemory) {
    engine::testing::Harness h;
    engine::Engine& e = h.GetEngine();
    // All the URLs point to the same host, so a lower limit would make some downloads wait for
    // others and the round would no longer be fully parallel.
    engine::WebManager::Of(e).SetMaxConnectionsPerHost(kBigCount);
    const std::vector<std::string> urls = Urls("/big", kBigCount);
    for (auto _ : state) {
        // Holds the requests until the whole round is checked. It goes out of scope inside the
        // timed loop, so dropping the requests counts towards the round.
        std::vector<std::shared_ptr<engine::WebRequest>> requests;
        for (const std::string& url : urls) {
            auto request = engine::WebRequest::Get(url);
            // The target has to be chosen before Send starts the transfer.
            if (!toMemory) request->DownloadToFile("/dev/null", false);
            requests.push_back(request->Send());
        }
        while (!AllDone(requests)) e.Step(1.0f / 60);
        for (const auto& r : requests) {
            // Compares the transfer counter, not the size of Data(), so one check serves both the
            // /dev/null and the in-memory variant.
            if (r->Result() != engine::WebResult::Success || r->DownloadedBytes() != static_cast<int64_t>(kBigBytes)) {
                state.SkipWithError(("download failed: " + r->Error()).c_str());
                return;
            }
        }
    }
    CountBigBytes(state);
}

void BM_ParallelDownloads_Engine(benchmark::State& state) { ParallelDownloads(state, false); }
void BM_ParallelDownloads_EngineToMemory(benchmark::State& state) { ParallelDownloads(state, true); }

void BM_ParallelDownloads_CurlCli(benchmark::State& state) {
    std::vector<std::string> args = CurlArgs(Urls("/big", kBigCount));
    // Puts the options ahead of the URL list. Without --parallel curl would fetch the ten files
    // one after another.
    args.insert(args.begin(), {"--parallel", "--parallel-max", std::to_string(kBigCount), "--no-progress-meter"});
    for (auto _ : state) {
        if (!RunCurl(args)) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    CountBigBytes(state);
}

}  // namespace

// Real time is what makes the pairs comparable, as curl's work is done in a child process. The
// shared millisecond unit is also what RatioReporter's conversion to seconds assumes.
BENCHMARK(BM_SequentialGets_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SequentialGets_CurlCli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParallelDownloads_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParallelDownloads_CurlCli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParallelDownloads_EngineToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints each figure beside curl's and the ratio of our time to curl's, measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Receives the results as the benchmarks finish and keeps only the times that Finalize needs.
    // The normal console output still comes from the base class.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed benchmark leaves its field at 0, which makes Finalize drop the line that
            // depends on it.
            if (run.error_occurred) continue;
            // The adjusted time is in the benchmark's own unit, here milliseconds, so 250 becomes
            // 0.25 s.
            const double seconds = run.GetAdjustedRealTime() / 1000.0;  // per iteration
            const std::string& name = run.run_name.function_name;       // without the "/real_time" suffix
            if (name == "BM_SequentialGets_Engine") _gets[0] = seconds;
            if (name == "BM_SequentialGets_CurlCli") _gets[1] = seconds;
            // Compares the whole name, so the EngineToMemory variant, which begins the same way,
            // does not land in this field.
            if (name == "BM_ParallelDownloads_Engine") _downloads[0] = seconds;
            if (name == "BM_ParallelDownloads_CurlCli") _downloads[1] = seconds;
            if (name == "BM_ParallelDownloads_EngineToMemory") _toMemory = seconds;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Both sides are needed, so running with a filter that leaves one out prints no ratio, and
        // nothing is divided by zero. Times of 0.5 s and 0.4 s give 2,000 and 2,500 requests per
        // second and a ratio of 1.25, where above 1 means ours is slower.
        if (_gets[0] > 0 && _gets[1] > 0) {
            std::printf("%d sequential 1 KiB GETs: ours %.0f req/s, curl %.0f req/s, ratio %.2fx (target <= 1.5x)\n",
                        kSmallCount, kSmallCount / _gets[0], kSmallCount / _gets[1], _gets[0] / _gets[1]);
        }
        if (_downloads[0] > 0 && _downloads[1] > 0) {
            const double mib = kBigCount * static_cast<double>(kBigBytes) / kMiB;
            std::printf(
                "%d parallel 10 MiB downloads: ours %.0f MiB/s, curl %.0f MiB/s, ratio %.2fx (target <= 1.5x)\n",
                kBigCount, mib / _downloads[0], mib / _downloads[1], _downloads[0] / _downloads[1]);
            // Printed only below a complete download pair, as an addition to that line.
            if (_toMemory > 0) std::printf("  kept in memory instead: %.0f MiB/s\n", mib / _toMemory);
        }
    }

private:
    // Seconds per iteration, with index 0 for the engine and 1 for curl; 0 means no valid
    // measurement.
    double _gets[2] = {0, 0}, _downloads[2] = {0, 0}, _toMemory = 0;
};

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv before the benchmarks are chosen.
    benchmark::Initialize(&argc, argv);
    engine::testing::HttpServer server;
    // Both paths must be registered and g_server set before the benchmarks run, because they build
    // their URLs from it and check the exact body sizes.
    server.ServeBytes("/small", std::string(kSmallBytes, 's'));
    server.ServeBytes("/big", std::string(kBigBytes, 'b'));
    g_server = &server;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Cleared while the server still exists; the server itself is destroyed when main returns.
    g_server = nullptr;
    return 0;
}
