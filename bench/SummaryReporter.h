#pragma once
// A console reporter that also keeps each benchmark's times, so a program can print its figures and
// ratios, measured in the same run, after the table.

#include <benchmark/benchmark.h>

#include <algorithm>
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

    // Median adjusted real time over the repetitions; 0 when it did not run. Shown only
    // aggregates (--benchmark_report_aggregates_only), the reporter takes the median they give.
    double Median(const std::string& name) const { return MedianOf(_medians, _times, name); }

    // Median of a user counter over the repetitions, taken as Median takes the times; 0 when it did not run.
    double MedianCounter(const std::string& name, const std::string& counter) const {
        return MedianOf(_counterMedians, _counters, name + "\n" + counter);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const double time = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                _medians[name] = time;
                for (const auto& [counter, value] : run.counters) _counterMedians[name + "\n" + counter] = value;
                continue;
            }
            _times[name].push_back(time);
            for (const auto& [counter, value] : run.counters) _counters[name + "\n" + counter].push_back(value);
            auto [it, fresh] = _best.emplace(name, time);
            if (!fresh && time < it->second) it->second = time;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Summary& summary : _summaries) summary(*this);
    }

private:
    static double MedianOf(const std::map<std::string, double>& given,
                           const std::map<std::string, std::vector<double>>& runs, const std::string& key) {
        if (const auto it = given.find(key); it != given.end()) return it->second;
        const auto it = runs.find(key);
        if (it == runs.end() || it->second.empty()) return 0;
        std::vector<double> values = it->second;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    std::map<std::string, double> _best;
    std::map<std::string, double> _medians;
    std::map<std::string, std::vector<double>> _times;
    // By benchmark name and counter name.
    std::map<std::string, double> _counterMedians;
    std::map<std::string, std::vector<double>> _counters;
    std::vector<Summary> _summaries;
};

// One summary line: the medians of a measured benchmark (`side` names it: "toolkit", "engine")
// and of its hand-written floor, from the same run, in the benchmarks' `unit`, with their ratio and goal.
inline SummaryReporter::Summary RatioLine(const char* what, const char* side, const char* measured, const char* hand,
                                          double goal, const char* unit = "us") {
    return [=](const SummaryReporter& r) {
        const double m = r.Median(measured), h = r.Median(hand);
        if (m > 0 && h > 0) {
            std::printf("%s: %s %.3g %s, hand-written %.3g %s (medians), ratio %.2fx (goal <= %.1fx)\n", what, side, m,
                        unit, h, unit, m / h, goal);
        }
    };
}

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
