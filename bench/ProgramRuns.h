#pragma once
// Whole programs run as a user runs them, for the benchmarks that measure
// programs against a baseline in the same run: each program runs once per
// round, in turn, and each figure is the median of its runs.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/ProcessExec.h"

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct SProgram {
    SProgram(const char* label, std::vector<std::string> args) : label(label), args(std::move(args)) {}

    const char* label;
    std::vector<std::string> args;
    std::vector<double> cpu, wall;
    bool failed = false;
};

inline void Measure(std::vector<SProgram>& programs, int rounds)
{
    for (int r = 0; r < rounds; ++r)
        for (SProgram& p : programs) {
            const plat::ProcessExec::Result res = plat::ProcessExec::Run(p.args);
            if (!res.ran || res.exitCode != 0) {
                p.failed = true;
                continue;
            }
            p.cpu.push_back(res.cpuSeconds);
            p.wall.push_back(res.wallSeconds);
        }
}

// Prints each program's medians (its label in a column of `width`); 1 when
// any run of one failed (named on stderr by `bench`), else 0.
inline int Report(const char* bench, const std::vector<SProgram>& programs, int width)
{
    int rc = 0;
    for (const SProgram& p : programs) {
        if (p.failed) {
            std::fprintf(stderr, "%s: %s failed\n", bench, p.label);
            rc = 1;
        }
        std::printf("%-*s cpu %8.2f ms  wall %8.2f ms  (median of %zu)\n", width, p.label, 1000 * Median(p.cpu),
                    1000 * Median(p.wall), p.cpu.size());
    }
    return rc;
}
