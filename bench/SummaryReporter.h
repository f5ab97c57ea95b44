#pragma once
// A console reporter that also keeps each benchmark's times, so a program can print its figures and
// ratios, measured in the same run, after the table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vesk::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using Summary = std::function<void(const SummaryReporter&)>;

    void AddSummary(Summary summary) { _summaries.push_back(std::move(summary)); }

    // Fastest adjusted real time (the benchmark's time unit, ns by default) of the benchmark
    // named with its arguments ("BM_Loop/1000"), over its repetitions; 0 when it did not run.
    double Best(const std::string& name) const {
        const auto it = _best.find(name);
        return it == _best.end() ? 0 : it->second;
    }

    // Median adjusted real time over the repetitions: on a loaded machine the fastest run of one side
    // may be a lucky one the other side never had.
    double Median(const std::string& name) const {
        const auto it = _all.find(name);
        if (it == _all.end() || it->second.empty()) return 0;
        std::vector<double> times = it->second;
        const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        if (times.size() % 2 == 1) return *middle;
        return (*middle + *std::max_element(times.begin(), middle)) / 2;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const double time = run.GetAdjustedRealTime();
            auto [it, fresh] = _best.emplace(name, time);
            if (!fresh && time < it->second) it->second = time;
            _all[name].push_back(time);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Summary& summary : _summaries) summary(*this);
    }

private:
    std::map<std::string, double> _best;
    std::map<std::string, std::vector<double>> _all;
    std::vector<Summary> _summaries;
};

// Runs the registered benchmarks and then the summaries.
inline int RunWithSummaries(int argc, char** argv, const std::vector<SummaryReporter::Summary>& summaries) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    for (const auto& summary : summaries) reporter.AddSummary(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vesk::bench
