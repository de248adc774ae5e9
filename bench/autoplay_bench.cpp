// Autoplay against the clock: how many seconds of game time the headless game with the bot at the
// controls simulates per second of wall time on one core (goal: at least 2,000), and whether the
// resident memory stays flat over a long run of levels.
//
//   build-release/bench/autoplay_bench
//
// BM_AutoplayFreshLife/N: a whole `lifegame autoplay --levels N` run on a fresh save (25 and 100
// levels, or up to the first level the build list lacks), files written as the command writes them
// (goal: at least 6,000 game seconds per wall second on one core).
// BM_AutoplayFreshLifeBesideAWriter/N: the same while another process writes to the same disk
// (4 MiB at a time, each written through to the disk); the ratio printed at the end is its wall
// time against the quiet run's (goal: at most 1.2x).
// BM_AutoplayEachLevel: every level scene of the build list that the bot has a policy for, played
// once each, in one game.
// BM_LongRunResidentMemory: the level scenes played round after round in one game (400 plays);
// the resident set after the first round and at the end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "app/autoplay/Autoplay.h"
#include "app/autoplay/BotSession.h"
#include "app/bot/PolicyRegistry.h"
#include "common/SceneNames.h"
#include "platform/content/BuildList.h"

namespace {
namespace fs = std::filesystem;

std::string TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "lifegame-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The level scenes of the build list that a bot policy plays (not the boot or age screens).
std::vector<std::string> PlayableLevels() {
  std::vector<std::string> out;
  for (const auto& e : engine::content::BuildList::Read(LIFEGAME_CONTENT)) {
    if (e.isHole() || e.name == "boot" || e.name == SceneNames::AGE_INCREASE || e.name == SceneNames::FAMILY) continue;
    if (bot::PolicyRegistry::ForScene(e.name)) out.push_back(e.name);
  }
  return out;
}

// Plays one level scene until it is left (or a fault); returns the game seconds it took, or -1.
double PlayLevel(app::BotSession& session, const std::string& scene) {
  app::GameHost& host = session.host();
  if (!host.LoadScene(scene)) return -1;
  const double start = host.gameTime();
  bool entered = false;
  for (;;) {
    if (session.Step()) return -1;
    const auto ended = session.bot().TakeEndedVisit();
    if (entered && ended && ended->scene == scene) {
      // As autoplay does: the record is in its file; memory keeps only the current level's part.
      host.services().recorder().Clear();
      return host.gameTime() - start;
    }
    entered = entered || session.bot().visit().scene == scene;
  }
}

// Another process that writes to the disk `folder` is on until it is stopped: 4 MiB at a time,
// each written through (fdatasync), as a build or a download beside the game does.
class DiskWriter {
 public:
  explicit DiskWriter(const std::string& folder) {
    pid_ = fork();
    if (pid_ != 0) return;
    // Off the game's core (a run pinned with taskset): the writer shares the disk, not the CPU.
    cpu_set_t game, others;
    CPU_ZERO(&others);
    if (sched_getaffinity(0, sizeof game, &game) == 0) {
      for (int cpu = 0; cpu < CPU_SETSIZE && cpu < sysconf(_SC_NPROCESSORS_ONLN); ++cpu)
        if (!CPU_ISSET(cpu, &game)) CPU_SET(cpu, &others);
      if (CPU_COUNT(&others) > 0) sched_setaffinity(0, sizeof others, &others);
    }
    const int fd = ::open((folder + "/writer.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> block(4 << 20, 'w');
    for (;;) {
      if (::pwrite(fd, block.data(), block.size(), 0) < 0) _exit(1);
      ::fdatasync(fd);
    }
  }
  ~DiskWriter() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

 private:
  pid_t pid_ = -1;
};

void PlayFreshLives(benchmark::State& state, bool besideAWriter) {
  double game = 0;
  int levels = 0;
  for (auto _ : state) {
    const std::string folder = TempFolder();
    app::AutoplayOptions o;
    o.contentRoot = LIFEGAME_CONTENT;
    o.saveDir = folder + "/save";
    o.outputFolder = folder + "/run";
    o.levels = static_cast<int>(state.range(0));
    o.stopAtMissingScene = true;
    app::AutoplayReport report;
    double wall = 0;
    {
      std::unique_ptr<DiskWriter> writer = besideAWriter ? std::make_unique<DiskWriter>(folder) : nullptr;
      const auto start = std::chrono::steady_clock::now();
      report = app::Autoplay(o).Run();
      wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetIterationTime(wall);
    fs::remove_all(folder);
    if (!report.ok()) {
      state.SkipWithError(report.fault.c_str());
      break;
    }
    game += report.gameSeconds;
    levels += report.scenesPlayed;
  }
  if (levels == 0) state.SkipWithError("a fresh life plays no level yet: the build list lacks the first level scenes");
  state.counters["game_s_per_wall_s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
  state.counters["levels_per_run"] = benchmark::Counter(levels, benchmark::Counter::kAvgIterations);
}

void BM_AutoplayFreshLife(benchmark::State& state) { PlayFreshLives(state, false); }
void BM_AutoplayFreshLifeBesideAWriter(benchmark::State& state) { PlayFreshLives(state, true); }

void BM_AutoplayEachLevel(benchmark::State& state) {
  const std::vector<std::string> scenes = PlayableLevels();
  if (scenes.empty()) {
    state.SkipWithError("no level scene with a bot policy in the build list");
    return;
  }
  app::HostOptions h;
  h.contentRoot = LIFEGAME_CONTENT;
  app::BotSession session(h, bot::BotOptions{});
  double game = 0;
  for (auto _ : state) {
    for (const std::string& scene : scenes) {
      const double seconds = PlayLevel(session, scene);
      if (seconds < 0) {
        state.SkipWithError(("playing " + scene + " failed: " + session.bot().failure()).c_str());
        return;
      }
      game += seconds;
    }
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
  state.counters["levels"] = static_cast<double>(scenes.size());
}

void BM_LongRunResidentMemory(benchmark::State& state) {
  const std::vector<std::string> scenes = PlayableLevels();
  if (scenes.empty()) {
    state.SkipWithError("no level scene with a bot policy in the build list");
    return;
  }
  constexpr int kPlays = 400;
  for (auto _ : state) {
    app::HostOptions h;
    h.contentRoot = LIFEGAME_CONTENT;
    app::BotSession session(h, bot::BotOptions{});
    long afterWarmUp = 0, middle = 0;
    for (int i = 0; i < kPlays; ++i) {
      if (PlayLevel(session, scenes[static_cast<std::size_t>(i) % scenes.size()]) < 0) {
        state.SkipWithError("a level failed");
        return;
      }
      if (i == std::max<int>(20, static_cast<int>(scenes.size())) - 1) afterWarmUp = ResidentKb();
      if (i == kPlays / 2) middle = ResidentKb();
    }
    const long end = ResidentKb();
    state.counters["rss_after_warm_up_kb"] = static_cast<double>(afterWarmUp);
    state.counters["rss_middle_kb"] = static_cast<double>(middle);
    state.counters["rss_end_kb"] = static_cast<double>(end);
    state.counters["rss_growth_kb"] = static_cast<double>(end - afterWarmUp);
    state.counters["plays"] = kPlays;
  }
}

}  // namespace

BENCHMARK(BM_AutoplayFreshLife)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AutoplayFreshLifeBesideAWriter)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AutoplayEachLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LongRunResidentMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv, {{"BM_AutoplayFreshLifeBesideAWriter", "BM_AutoplayFreshLife"}});
}
