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
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// A benchmark's own time as a figure: "figure NAME MILLISECONDS".
struct TimeFigure {
    std::string name;
    std::string benchmark;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Comparison>& comparisons,
                         const std::vector<TimeFigure>& figures = {}) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int missing = 0;
    for (const auto& c : comparisons) {
        auto a = reporter.times.find(c.ours), b = reporter.times.find(c.peer);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
            std::fprintf(stderr, "comparison %s: benchmark missing\n", c.name.c_str());
            ++missing;
            continue;
        }
        std::printf("ratio %s %.3f\n", c.name.c_str(), a->second / b->second);
    }
    for (const auto& f : figures) {
        auto t = reporter.times.find(f.benchmark);
        if (t == reporter.times.end()) {
            std::fprintf(stderr, "figure %s: benchmark missing\n", f.name.c_str());
            ++missing;
            continue;
        }
        // Adjusted times are in each benchmark's own unit: register those
        // read here in milliseconds.
        std::printf("figure %s %.2f\n", f.name.c_str(), t->second);
    }
    return missing == 0 ? 0 : 1;
}

}  // namespace cvx::bench
