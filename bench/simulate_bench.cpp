// `lifegame simulate` on every core: player levels played per core-second and the parallel
// efficiency at 1, 2, 4, 8 and all cores (goal: at least 85% at all cores), with the largest resident
// set of a worker process, and that resident set after few and after many players (goal: flat).
//
//   build-release/bench/simulate_bench [--benchmark_filter=...]
//
// Each width plays the same work per worker (weak scaling: 24 players of up to 8 levels each per
// worker, the sample population), so that a perfect machine would take the same wall time at every
// width. Efficiency = rate at J workers / (J x rate at 1 worker); the one-worker run comes first.
// Every run reports the machine's load average as it started (`machine_load`): other work on the
// machine takes cores from the workers, and the wall-time figures are worth only as much as the
// machine was quiet; `cpu_efficiency_%` (player levels per CPU second against one worker's) is not
// bent by other work as much.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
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

constexpr int kPlayersPerWorker = 24;
constexpr int kLevels = 8;
double oneWorkerRate = 0.0;     // player levels per second at one worker
double oneWorkerCpuRate = 0.0;  // player levels per CPU second at one worker

std::string TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "lifegame-simbench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

double LoadAverage() {
  double load = 0.0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

struct Run {
  int ok = 0;
  double seconds = 0.0;
  double playerLevels = 0.0;  // the mean level reached times the players
  double workerMaxRssMB = 0.0;
  double cpuSeconds = 0.0;  // of the workers and the parent together
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Plays `players` on `jobs` workers in a process of its own, so that the largest resident set of
// its workers is this run's alone (a process's children's figure only grows).
Run Simulate(int players, int jobs) {
  int pipefd[2];
  if (pipe(pipefd) != 0) std::abort();
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipefd[0]);
    const std::string out = TempFolder();
    app::SimulateRequest rq;
    rq.population = LIFEGAME_POPULATION;
    rq.content = LIFEGAME_CONTENT;
    rq.players = players;
    rq.levels = kLevels;
    rq.jobs = jobs;
    rq.quiet = true;
    rq.out = out;
    Run r;
    // The report's summary line is not the benchmark's output.
    if (!freopen("/dev/null", "w", stdout)) std::abort();
    const auto start = std::chrono::steady_clock::now();
    r.ok = app::RunSimulate(rq) == 0;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(fs::path(out) / "report.json");
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_object())
      r.playerLevels = report["variants"]["base"]["headline"]["levels_per_player"].get<double>() * players;
    rusage children{}, self{};
    getrusage(RUSAGE_CHILDREN, &children);
    getrusage(RUSAGE_SELF, &self);
    r.workerMaxRssMB = static_cast<double>(children.ru_maxrss) / 1024.0;
    r.cpuSeconds = Seconds(children.ru_utime) + Seconds(children.ru_stime) + Seconds(self.ru_utime) +
                   Seconds(self.ru_stime);
    fs::remove_all(out);
    if (write(pipefd[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
    _exit(0);
  }
  close(pipefd[1]);
  Run r;
  if (read(pipefd[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = Run{};
  close(pipefd[0]);
  waitpid(pid, nullptr, 0);
  return r;
}

void BM_SimulateOnWorkers(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  state.counters["machine_load"] = LoadAverage();
  Run r;
  for (auto _ : state) {
    r = Simulate(kPlayersPerWorker * jobs, jobs);
    if (!r.ok) state.SkipWithError("a player faulted");
    state.SetIterationTime(r.seconds);
  }
  const double rate = r.seconds > 0 ? r.playerLevels / r.seconds : 0.0;
  if (jobs == 1) oneWorkerRate = rate;
  state.counters["player_levels_per_core_second"] = rate / jobs;
  if (oneWorkerRate > 0) state.counters["efficiency_%"] = 100.0 * rate / (jobs * oneWorkerRate);
  // The work's own cost, whatever else the machine runs: player levels per CPU second against one
  // worker's. Below 100% the workers cost more per level together than alone (contention, or the
  // parent's share); on a loaded machine this is the figure that still means something.
  const double cpuRate = r.cpuSeconds > 0 ? r.playerLevels / r.cpuSeconds : 0.0;
  if (jobs == 1) oneWorkerCpuRate = cpuRate;
  if (oneWorkerCpuRate > 0) state.counters["cpu_efficiency_%"] = 100.0 * cpuRate / oneWorkerCpuRate;
  state.counters["worker_max_rss_MB"] = r.workerMaxRssMB;
}

void Widths(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int j : {1, 2, 4, 8})
    if (j < cores) b->Arg(j);
  b->Arg(cores);
}

BENCHMARK(BM_SimulateOnWorkers)->Apply(Widths)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// One worker playing few and then many lives in turn: its largest resident set stays where it was.
void BM_WorkerMemoryOverPlayers(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  state.counters["machine_load"] = LoadAverage();
  Run r;
  for (auto _ : state) {
    r = Simulate(players, 1);
    if (!r.ok) state.SkipWithError("a player faulted");
    state.SetIterationTime(r.seconds);
  }
  state.counters["worker_max_rss_MB"] = r.workerMaxRssMB;
}

BENCHMARK(BM_WorkerMemoryOverPlayers)->Arg(10)->Arg(400)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace
