#pragma once
// A console reporter that also prints, after the run, how each measured benchmark compares with its
// floor: a pair named "<subject>/<arg>" and "<floor>/<arg>" gives "subject/arg: N.NNx floor". With
// --benchmark_repetitions the median of the repetitions is compared (the machine is shared: a median
// of one run's repetitions is the figure to trust).
//
// Scaling pairs compare one benchmark's cost per item at two sizes: ("BM_Load/10000", "BM_Load/250")
// prints the time per item at 10,000 over the time per item at 250 (the last argument is the item
// count).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // pairs: (subject prefix, floor prefix), e.g. ("BM_HubRaise", "BM_FunctionVector").
  explicit RatioReporter(Pairs pairs, Pairs scaling = {}) : pairs_(std::move(pairs)), scaling_(std::move(scaling)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // Manually timed benchmarks are compared by the time they report, under their plain name.
      std::string name = r.run_name.str();
      const bool manual = StripSuffix(name, "/manual_time");
      const double t = manual ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
      if (r.run_type == Run::RT_Iteration)
        samples_[name].push_back(t);
      else if (r.aggregate_name == "median")
        medians_[name] = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::map<std::string, double> times = Times();
    for (const auto& [subject, floor] : pairs_) {
      for (const auto& [name, t] : times) {
        if (name.rfind(subject + "/", 0) != 0 && name != subject) continue;
        std::string floorName = floor + name.substr(subject.size());
        auto it = times.find(floorName);
        if (it == times.end() || it->second <= 0) continue;
        std::printf("ratio %-40s %6.2fx %s\n", name.c_str(), t / it->second, floorName.c_str());
      }
    }
    for (const auto& [big, small] : scaling_) {
      auto b = times.find(big), s = times.find(small);
      const double nb = LastArg(big), ns = LastArg(small);
      if (b == times.end() || s == times.end() || nb <= 0 || ns <= 0 || s->second <= 0) continue;
      std::printf("per item %-37s %6.2fx %s\n", big.c_str(), (b->second / nb) / (s->second / ns), small.c_str());
    }
  }

 private:
  static bool StripSuffix(std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      return false;
    name.resize(name.size() - suffix.size());
    return true;
  }

  static double LastArg(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? 0 : std::atof(name.c_str() + slash + 1);
  }

  // A benchmark's figure: the median aggregate when repetitions ran, else the median of its runs.
  std::map<std::string, double> Times() const {
    std::map<std::string, double> out = medians_;
    for (const auto& [name, v] : samples_) {
      if (out.count(name) || v.empty()) continue;
      std::vector<double> s = v;
      std::sort(s.begin(), s.end());
      out[name] = s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
    return out;
  }

  Pairs pairs_, scaling_;
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, double> medians_;
};

// Runs the registered benchmarks with the ratio report.
inline int RunWithRatios(int argc, char** argv, RatioReporter::Pairs pairs, RatioReporter::Pairs scaling = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs), std::move(scaling));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
