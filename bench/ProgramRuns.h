#pragma once
// Whole programs run as a user runs them, for the benchmarks that measure
// programs against a baseline in the same run: each program runs once per
// round, in turn, and each figure is the median of its runs.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ProcessExec.h"

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct SProgram {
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
