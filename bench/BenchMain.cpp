/*
 * Runs the registered benchmarks and prints ratios of their median times. BenchMain completes the
 * command line, MedianReporter gathers medians while the library reports, and each requested ratio
 * then looks up its names among them.
 */
#include "bench/BenchMain.h"

#include <cstdio>
#include <map>
#include <vector>

namespace pegel::bench {

namespace {

// The console table as usual, and the median of every benchmark kept by name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Medians arrive as aggregates, in the benchmark's own unit: 2.5 ms is stored as 2.5 /
        // 1000 = 0.0025, so differing units still divide correctly.
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                Mediane[r.run_name.str()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Mediane; // seconds
};

} // namespace

int BenchMain(int argc, char **argv, std::initializer_list<Verhaeltnis> verhaeltnisse)
{
    std::vector<char *> args(argv, argv + argc);
    // Named strings, because args keeps pointers into them.
    std::string wiederholungen = "--benchmark_repetitions=9";
    std::string nurAggregate = "--benchmark_report_aggregates_only=true";
    bool eigeneWiederholungen = false;
    for (int i = 1; i < argc; ++i)
        eigeneWiederholungen = eigeneWiederholungen || std::string(argv[i]).starts_with("--benchmark_repetitions");
    // With the caller's own count neither flag is added; a count of 1 yields no median.
    if (!eigeneWiederholungen) {
        args.push_back(wiederholungen.data());
        args.push_back(nurAggregate.data());
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int rc = 0;
    for (const Verhaeltnis &v : verhaeltnisse) {
        const auto z = reporter.Mediane.find(v.Zaehler);
        const auto m = reporter.Mediane.find(v.Nenner);
        // An absent median becomes 0 and is caught below, before the division.
        const double nenner = v.Nenner.empty() ? v.FesteSekunden : m != reporter.Mediane.end() ? m->second : 0.0;
        if (z == reporter.Mediane.end() || nenner <= 0) {
            std::fprintf(
                stderr, "RATIO %s: median of %s or %s missing\n", v.Name.c_str(), v.Zaehler.c_str(), v.Nenner.c_str());
            // The remaining ratios are still printed, but the exit code stays 1.
            rc = 1;
            continue;
        }
        std::printf("RATIO %s %.3f\n", v.Name.c_str(), z->second / nenner);
    }
    return rc;
}

} // namespace pegel::bench
