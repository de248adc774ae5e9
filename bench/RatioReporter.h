#pragma once
// A console reporter that also prints, after the run, how each measured benchmark compares with its
// floor: a pair named "<subject>/<arg>" and "<floor>/<arg>" gives "subject/arg: N.NNx floor".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // pairs: (subject prefix, floor prefix), e.g. ("BM_HubRaise", "BM_FunctionVector").
  explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [subject, floor] : pairs_) {
      for (const auto& [name, t] : times_) {
        if (name.rfind(subject + "/", 0) != 0 && name != subject) continue;
        std::string floorName = floor + name.substr(subject.size());
        auto it = times_.find(floorName);
        if (it == times_.end() || it->second <= 0) continue;
        std::printf("ratio %-40s %6.2fx %s\n", name.c_str(), t / it->second, floorName.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::map<std::string, double> times_;
};

// Runs the registered benchmarks with the ratio report.
inline int RunWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
