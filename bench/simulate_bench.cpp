// `lifegame simulate` on every core: player levels played per core-second and the parallel
// efficiency at 1, 2, 4, 8 and all cores (goal: at least 85% at all cores), with the largest resident
// set of a worker process.
//
//   build-release/bench/simulate_bench [--benchmark_filter=...]
//
// Each run plays the same work per worker (weak scaling: 6 players of up to 8 levels each per worker,
// the sample population), so that a perfect machine would take the same wall time at every width.
// Efficiency = rate at J workers / (J x rate at 1 worker); the one-worker run comes first.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/simulate/Simulate.h"

namespace {
namespace fs = std::filesystem;

constexpr int kPlayersPerWorker = 6;
constexpr int kLevels = 8;
double oneWorkerRate = 0.0;  // player levels per second at one worker

std::string TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "lifegame-simbench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// The player levels the report counts: the mean level reached times the players.
double PlayerLevels(const fs::path& out, int players) {
  std::ifstream in(out / "report.json");
  const nlohmann::json r = nlohmann::json::parse(in);
  return r["variants"]["base"]["headline"]["levels_per_player"].get<double>() * players;
}

void BM_SimulateOnWorkers(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  double levels = 0.0, seconds = 0.0;
  for (auto _ : state) {
    const std::string out = TempFolder();
    app::SimulateRequest rq;
    rq.population = LIFEGAME_POPULATION;
    rq.content = LIFEGAME_CONTENT;
    rq.players = kPlayersPerWorker * jobs;
    rq.levels = kLevels;
    rq.jobs = jobs;
    rq.quiet = true;
    rq.out = out;
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    if (app::RunSimulate(rq) != 0) state.SkipWithError("a player faulted");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    levels += PlayerLevels(out, rq.players);
    fs::remove_all(out);
  }
  const double rate = seconds > 0 ? levels / seconds : 0.0;
  if (jobs == 1) oneWorkerRate = rate;
  state.counters["player_levels_per_core_second"] = rate / jobs;
  if (oneWorkerRate > 0) state.counters["efficiency_%"] = 100.0 * rate / (jobs * oneWorkerRate);
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["worker_max_rss_MB"] = static_cast<double>(children.ru_maxrss) / 1024.0;
}

void Widths(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int j : {1, 2, 4, 8})
    if (j < cores) b->Arg(j);
  b->Arg(cores);
}

BENCHMARK(BM_SimulateOnWorkers)->Apply(Widths)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
