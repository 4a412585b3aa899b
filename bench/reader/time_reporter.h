// A console reporter that also keeps each benchmark's real time by its
// function's name, so that a run can set two figures side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qxbench {

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Repeated runs count by their median.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    // In each benchmark's own unit.
    std::map<std::string, double> times;
};

}  // namespace qxbench
