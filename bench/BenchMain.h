#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

namespace pegel::bench {

// A figure printed after the benchmark table as "RATIO <name> <value>": the median time of
// benchmark `zaehler` divided by the median time of benchmark `nenner`, both measured in this run,
// or, without `nenner`, divided by a fixed time, such as one frame at 60 Hz.
struct Verhaeltnis {
    std::string Name;
    std::string Zaehler;
    std::string Nenner;
    double FesteSekunden = 0; // used when Nenner is empty
};

// Runs every registered benchmark with repetitions (unless the command line says otherwise),
// prints the usual table and then one RATIO line per entry. Returns the exit code for main.
int BenchMain(int argc, char **argv, std::initializer_list<Verhaeltnis> verhaeltnisse);

} // namespace pegel::bench
