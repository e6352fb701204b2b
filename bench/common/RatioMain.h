#pragma once
// A benchmark main that, after the run, prints one "ratio NAME VALUE" line
// per comparison: the real time of our benchmark over its peer's, both
// measured in this run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cvx::bench {

// An absolute figure: a benchmark's real time per iteration, printed as
// "figure NAME VALUE" in milliseconds.
struct Figure {
    std::string name;
    std::string benchmark;
};

struct Comparison {
    std::string name;  // the fixed name scripts read
    std::string ours;  // benchmark names as registered
    std::string peer;
};

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal: the escape codes would otherwise prefix the
    // first "ratio" line and hide it from scripts reading the output.
    CollectingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // In seconds, so that benchmarks registered in different units compare.
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Comparison>& comparisons,
                         const std::vector<Figure>& figures = {}) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int missing = 0;
    for (const auto& c : comparisons) {
        auto a = reporter.seconds.find(c.ours), b = reporter.seconds.find(c.peer);
        if (a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) {
            std::fprintf(stderr, "comparison %s: benchmark missing\n", c.name.c_str());
            ++missing;
            continue;
        }
        std::printf("ratio %s %.3f\n", c.name.c_str(), a->second / b->second);
    }
    for (const auto& f : figures) {
        auto it = reporter.seconds.find(f.benchmark);
        if (it == reporter.seconds.end()) {
            std::fprintf(stderr, "figure %s: benchmark missing\n", f.name.c_str());
            ++missing;
            continue;
        }
        std::printf("figure %s %.3f\n", f.name.c_str(), it->second * 1e3);
    }
    return missing == 0 ? 0 : 1;
}

}  // namespace cvx::bench
