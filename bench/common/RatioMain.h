#pragma once
// A benchmark main that, after the run, prints one "ratio NAME VALUE" line
// per comparison: the real time of our benchmark over its peer's, both
// measured in this run; "times NAME OURS PEER" gives both in milliseconds.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cvx::bench {

// Figures on fewer cores come from a second copy of the benchmark that runs
// with CLAYVOXEN_BENCH_CORES=N: it pins itself (and so its peer's child
// processes) to the first N cores it may use, and its figures' names end in
// "_on_N_cores". Call before any thread starts; 0 when not pinned.
inline int PinnedCores() {
    static const int cores = [] {
        const char* text = std::getenv("CLAYVOXEN_BENCH_CORES");
        const int wanted = text ? std::atoi(text) : 0;
        if (wanted <= 0) return 0;
        cpu_set_t allowed, pinned;
        CPU_ZERO(&pinned);
        if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) std::abort();
        int taken = 0;
        for (size_t cpu = 0; cpu < CPU_SETSIZE && taken < wanted; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &pinned);
                ++taken;
            }
        if (taken < wanted || ::sched_setaffinity(0, sizeof pinned, &pinned) != 0) {
            std::fprintf(stderr, "cannot pin to %d cores\n", wanted);
            std::exit(1);
        }
        return wanted;
    }();
    return cores;
}

inline std::string Named(const std::string& name) {
    const int cores = PinnedCores();
    if (cores == 0) return name;
    return name + "_on_" + std::to_string(cores) + (cores == 1 ? "_core" : "_cores");
}

// Runs this benchmark again, pinned to `cores`, with the same arguments; its
// lines go to the same output. 0 when it succeeded.
inline int RunAgainOnCores(int cores, char** argv) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("CLAYVOXEN_BENCH_CORES", std::to_string(cores).c_str(), 1);
        ::execv("/proc/self/exe", argv);
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

// An absolute figure: a benchmark's real time per iteration, printed as
// "figure NAME VALUE" in milliseconds.
struct Figure {
    std::string name;
    std::string benchmark;
    std::string about = {};  // what it measures, or the peer it stands beside
};

struct Comparison {
    std::string name;  // the fixed name scripts read
    std::string ours;  // benchmark names as registered
    std::string peer;
    std::string about = {};  // what the peer is, and why where its work differs
};

// "about NAME TEXT": one line that scripts/benchmark-table puts beside the
// figure in docs/benchmarks.md. Benchmarks that print a figure of their own
// (a PSNR, a score) call it for that figure.
inline void PrintAbout(const std::string& name, const std::string& text) {
    if (!text.empty()) std::printf("about %s %s\n", Named(name).c_str(), text.c_str());
}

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
    // Google Benchmark takes its flags out of the array it is given; the
    // caller's stays whole for RunAgainOnCores.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    benchmark::Initialize(&argc, args.data());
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
        std::printf("ratio %s %.3f\n", Named(c.name).c_str(), a->second / b->second);
        std::printf("times %s %.3f %.3f\n", Named(c.name).c_str(), a->second * 1e3, b->second * 1e3);
        PrintAbout(c.name, c.about);
    }
    for (const auto& f : figures) {
        auto it = reporter.seconds.find(f.benchmark);
        if (it == reporter.seconds.end()) {
            std::fprintf(stderr, "figure %s: benchmark missing\n", f.name.c_str());
            ++missing;
            continue;
        }
        std::printf("figure %s %.3f\n", Named(f.name).c_str(), it->second * 1e3);
        PrintAbout(f.name, f.about);
    }
    return missing == 0 ? 0 : 1;
}

}  // namespace cvx::bench
