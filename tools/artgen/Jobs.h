// The list of things artgen writes, run in parallel on a small thread pool.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

struct Job {
    std::string name;
    std::function<bool()> run;
};

std::vector<Job> makeJobs(const std::optional<std::filesystem::path>& outDir,
                          const std::optional<std::filesystem::path>& sheetDir);
// Runs every job once; returns how many failed (each failure has printed its reason).
int runJobs(const std::vector<Job>& jobs);

} // namespace artgen
