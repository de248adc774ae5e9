// The crash test: `lifegame autoplay` is killed with SIGKILL at random moments and started again on
// the same save each time. After every kill the save must open and hold exactly what the commits
// that went through wrote (the program's commit trace, LIFEGAME_COMMIT_TRACE, announces each commit
// just before SQLite makes it, so the last announced one may or may not be there, and nothing else
// may differ); every frame ends with its changes committed (the trace notes a frame that did not);
// the player level never goes down; and an uninterrupted run at the end plays its levels.
// A run that ends because the bot lost a level it aimed to win is the bot's fault, not the save's:
// it is counted and the test goes on (the scene's own tests and scripts/soak.sh show it).
//
// Two autoplays on one save: one process at a time holds the save, so of two started together the
// second is refused with one line naming the first, or plays on from where the first left the life.
//
// LIFEGAME_CRASH_KILLS (default 100), LIFEGAME_CRASH_LEVELS (levels a run asks for, default 2),
// LIFEGAME_CRASH_PAIRS (pairs of runs on one save, default 10) and LIFEGAME_CRASH_SEED change the
// tests; scripts/crash-test.sh runs them longer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
// Key -> [key, type, value], as the trace writes a pair (floats by their bits).
using State = std::map<std::string, Json>;

constexpr const char* kLevelKey = "Levelnew_";

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// The pairs of the save as the next run of the game finds them. The game's own open is used (it
// takes in a -wal the kill left, even one without its -shm), on a copy, so that the next run still
// meets the files exactly as the kill left them.
State ReadSave(const std::string& file, const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path copy = scratch / fs::path(file).filename();
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(file + suffix)) fs::copy_file(file + suffix, copy.string() + suffix);
  State state;
  for (const engine::PrefsStore::Entry& e : engine::PrefsStore::OpenFile(copy.string())->Entries()) {
    switch (e.type) {
      case engine::PrefType::Int: state[e.key] = Json{e.key, "int", e.intValue}; break;
      case engine::PrefType::Float:
        state[e.key] = Json{e.key, "float", std::bit_cast<std::uint32_t>(e.floatValue)};
        break;
      case engine::PrefType::String: state[e.key] = Json{e.key, "string", e.stringValue}; break;
    }
  }
  return state;
}

int Level(const State& s) {
  const auto it = s.find(kLevelKey);
  return it == s.end() || it->second[1] != "int" ? 0 : it->second[2].get<int>();
}

// What the save may hold after a process wrote `traceFile` from `start` on: every commit known to
// have gone through, and perhaps the one announced last. Also checks that the level never falls
// from one commit to the next.
struct Possible {
  State done;
  std::optional<State> last;
  int commits = 0;
  std::string fault;
};

Possible Replay(const State& start, const std::string& traceFile) {
  Possible p;
  p.done = start;
  std::ifstream in(traceFile);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // no newline: the process died writing it, before that commit began
    const Json r = Json::parse(line, nullptr, false);
    if (r.is_discarded()) {
      p.fault = "a trace line is not JSON: " + line;
      return p;
    }
    if (r.contains("uncommitted_frame")) {
      p.fault = "frame " + std::to_string(r["uncommitted_frame"].get<long long>()) +
                " ended with changes that were not committed";
      return p;
    }
    if (r.contains("rollback")) {
      p.last.reset();
      continue;
    }
    if (p.last) p.done = *p.last;  // a new commit: the one before went through
    State next = r.contains("state") ? State{} : p.done;
    for (const Json& pair : r.value("state", r.value("set", Json::array()))) next[pair[0].get<std::string>()] = pair;
    for (const Json& key : r.value("delete", Json::array())) next.erase(key.get<std::string>());
    if (Level(next) < Level(p.done)) {
      p.fault = "commit " + std::to_string(r["commit"].get<int>()) + " lowers the player level from " +
                std::to_string(Level(p.done)) + " to " + std::to_string(Level(next));
    }
    p.last = std::move(next);
    ++p.commits;
  }
  return p;
}

// The keys on which two states differ, for a message.
std::string Difference(const State& a, const State& b) {
  std::ostringstream out;
  for (const auto& [key, pair] : a)
    if (!b.contains(key) || b.at(key) != pair)
      out << " " << pair.dump() << " vs " << (b.contains(key) ? b.at(key).dump() : "none");
  for (const auto& [key, pair] : b)
    if (!a.contains(key)) out << " none vs " << pair.dump();
  return out.str();
}

class CrashTest : public ::testing::Test {
 protected:
  testsupport::TempFolder folder_;
  std::string save() const { return folder_.File("save"); }
  std::string prefs() const { return folder_.File("save/prefs.db"); }

  static std::string Content() {
    const char* source = std::getenv("LIFEGAME_SOURCE_DIR");
    return (fs::path(source && *source ? source : ".") / "content").string();
  }

  // Starts one autoplay run on the save, its commit trace going to `trace`, its files to the folder
  // `out` and what it prints to the file `log`.
  pid_t Start(int levels, int seed, const std::string& trace, const std::string& out = "run",
              const std::string& log = "output.txt") const {
    return Spawn({LIFEGAME_PROGRAM, "autoplay", "--levels", std::to_string(levels), "--seed", std::to_string(seed),
                  "--save", save(), "--out", folder_.File(out), "--content", Content(), "--stop-at-missing", "--quiet"},
                 trace, folder_.File(log));
  }

  static pid_t Spawn(const std::vector<std::string>& args, const std::string& trace, const std::string& log) {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("LIFEGAME_COMMIT_TRACE", trace.c_str(), 1);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      dup2(out, 1);
      dup2(out, 2);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(LIFEGAME_PROGRAM, argv.data());
      _exit(127);
    }
    return pid;
  }

  // How long `lifegame check` of the content takes: autoplay does as much before it opens the save.
  std::chrono::microseconds CheckTime() const {
    const auto start = std::chrono::steady_clock::now();
    Wait(Spawn({LIFEGAME_PROGRAM, "check", Content()}, folder_.File("trace-check.jsonl"), "/dev/null"));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  }

  static int Status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }

  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return Status(status);
  }

  // Kills the run at `moment` after its start, unless it ended by itself before: then its exit
  // status and how long it ran.
  struct Ending {
    int status = 0;
    bool killed = false;
    std::chrono::microseconds ran{0};
  };
  static Ending KillAt(pid_t pid, std::chrono::steady_clock::time_point started, std::chrono::microseconds moment) {
    using Clock = std::chrono::steady_clock;
    int status = 0;
    while (Clock::now() < started + moment) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return {Status(status), false, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started)};
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGKILL);
    const int s = Wait(pid);
    return {s, s == -SIGKILL, moment};
  }

  std::string Output() const { return testsupport::ReadFile(folder_.File("output.txt")); }
  // Whether the last run ended because the bot did not win a level it aimed to win.
  bool BotLostALevel() const {
    const Json report = Json::parse(testsupport::ReadFile(folder_.File("run/report.json")), nullptr, false);
    return report.is_object() &&
           report.value("fault", std::string()).find("the level ended lost (aim win)") != std::string::npos;
  }

  // Keeps the save as it is before a run, so that a run that fails can be played again.
  void KeepSave() const {
    fs::remove_all(folder_.File("before"));
    fs::copy(save(), folder_.File("before"), fs::copy_options::recursive);
  }
  // Where the save of a failed run is kept after the test (the test's folder goes).
  std::string Kept(int seed) const {
    const fs::path kept = fs::temp_directory_path() / ("lifegame-crash-save-seed-" + std::to_string(seed));
    fs::remove_all(kept);
    fs::copy(folder_.File("before"), kept, fs::copy_options::recursive);
    return "the save before the run is kept in " + kept.string() + " (autoplay --seed " + std::to_string(seed) + ")\n";
  }
};

TEST_F(CrashTest, AKilledAutoplayKeepsEveryCommitAndItsLevelAndPlaysOnFromTheSave) {
  const int kills = EnvInt("LIFEGAME_CRASH_KILLS", 100);
  const int levels = EnvInt("LIFEGAME_CRASH_LEVELS", 2);
  const int seed = EnvInt("LIFEGAME_CRASH_SEED", 24);
  std::mt19937 random(static_cast<unsigned>(seed));

  // A first run that ends by itself gives the span the kills fall in; each run that ends by itself
  // before its kill sets the span anew, so the kills keep falling inside runs as long as they are.
  fs::create_directories(save());
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(Start(levels, seed, folder_.File("trace-0.jsonl"))), 0) << Output();
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  State saved = ReadSave(prefs(), folder_.File("check"));
  ASSERT_FALSE(saved.empty()) << "the first run saved nothing";
  {
    const Possible first = Replay({}, folder_.File("trace-0.jsonl"));
    ASSERT_EQ(first.fault, "");
    ASSERT_TRUE(first.last && saved == *first.last) << "a run that ended by itself lost its last commit";
  }
  const int levelAtStart = Level(saved);
  // A kill before the run has opened the save tests nothing of it: the moments fall after the time
  // the content check takes.
  const auto checking = CheckTime();

  int killed = 0, finished = 0, botLost = 0, totalCommits = 0;
  for (int round = 1; round <= kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(seed) + ")");
    const std::string trace = folder_.File("trace-" + std::to_string(round) + ".jsonl");
    const long long from = checking < span ? checking.count() : 0;
    const auto moment = std::chrono::microseconds(std::uniform_int_distribution<long long>(from, span.count())(random));
    KeepSave();
    started = std::chrono::steady_clock::now();
    const Ending end = KillAt(Start(levels, seed + round, trace), started, moment);
    if (end.killed) {
      ++killed;
    } else if (end.status == 1 && BotLostALevel()) {
      ++botLost;  // the bot's play, not the save: the scene's own tests answer for it
    } else {
      ASSERT_EQ(end.status, 0) << "a run that ended by itself failed:\n" << Output() << Kept(seed + round);
      ++finished;
      span = end.ran;
    }

    State now;
    try {
      now = ReadSave(prefs(), folder_.File("check"));
    } catch (const engine::PrefsError& e) {
      FAIL() << "the save does not open after the kill: " << e.what();
    }
    const Possible possible = Replay(saved, trace);
    ASSERT_EQ(possible.fault, "");
    totalCommits += possible.commits;
    const bool asDone = now == possible.done;
    const bool asLast = possible.last && now == *possible.last;
    ASSERT_TRUE(asDone || asLast) << "the save holds what no commit wrote:"
                                  << Difference(now, possible.last.value_or(possible.done));
    ASSERT_GE(Level(now), Level(saved)) << "the player level went down";
    saved = now;
  }
  EXPECT_GE(killed, kills / 4) << "the kills should fall inside the runs (" << finished << " ended by themselves)";
  EXPECT_GT(totalCommits, 0) << "no killed run got as far as a commit";

  // An uninterrupted run goes on from the save and plays its levels.
  const int levelBefore = Level(saved);
  // (A level the bot loses ends a run by itself; the run is tried again, once more at most.)
  KeepSave();
  std::string endTrace = folder_.File("trace-end.jsonl");
  int status = Wait(Start(levels, seed, endTrace));
  if (status == 1 && BotLostALevel()) {
    ++botLost;
    const State after = ReadSave(prefs(), folder_.File("check"));
    const Possible lost = Replay(saved, endTrace);
    ASSERT_EQ(lost.fault, "");
    EXPECT_TRUE(after == lost.last.value_or(lost.done)) << "a run that ended by itself lost its last commit";
    saved = after;
    KeepSave();
    endTrace = folder_.File("trace-end-again.jsonl");
    status = Wait(Start(levels, seed + kills + 1, endTrace));
  }
  ASSERT_EQ(status, 0) << Output() << Kept(seed);
  const State end = ReadSave(prefs(), folder_.File("check"));
  const Possible last = Replay(saved, endTrace);
  ASSERT_EQ(last.fault, "");
  EXPECT_TRUE(end == last.last.value_or(last.done)) << "a run that ended by itself lost its last commit";
  const Json report = Json::parse(testsupport::ReadFile(folder_.File("run/report.json")), nullptr, false);
  ASSERT_TRUE(report.is_object()) << "no report of the last run";
  EXPECT_TRUE(report.value("levels_counted", 0) == levels || !report.value("stopped", std::string()).empty())
      << report.dump();
  EXPECT_GE(Level(end), levelBefore);
  std::printf(
      "crash test: %d kills, %d runs ended by themselves, %d ended with a level the bot lost, %d commits "
      "traced, player level %d -> %d\n",
      killed, finished, botLost, totalCommits, levelAtStart, Level(end));
}

TEST_F(CrashTest, TwoAutoplaysOnOneSaveNeverRunAtOnceAndLoseNoLevel) {
  const int pairs = EnvInt("LIFEGAME_CRASH_PAIRS", 10);
  const int levels = EnvInt("LIFEGAME_CRASH_LEVELS", 2);
  const int seed = EnvInt("LIFEGAME_CRASH_SEED", 24);
  std::mt19937 random(static_cast<unsigned>(seed));
  fs::create_directories(save());
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(Start(levels, seed, folder_.File("trace-0.jsonl"))), 0) << Output();
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

  int refused = 0;
  for (int round = 1; round <= pairs; ++round) {
    SCOPED_TRACE("pair " + std::to_string(round) + " (seed " + std::to_string(seed) + ")");
    const int levelBefore = Level(ReadSave(prefs(), folder_.File("check")));
    // The second starts at a random moment of the first one's run, or after it.
    struct Run {
      std::string name;
      pid_t pid = 0;
      int status = 0;
    };
    Run runs[2] = {{"a" + std::to_string(round)}, {"b" + std::to_string(round)}};
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, span.count())(random));
    runs[0].pid = Start(levels, seed + 2 * round, folder_.File(runs[0].name + ".jsonl"), runs[0].name,
                        runs[0].name + ".txt");
    std::this_thread::sleep_for(delay);
    runs[1].pid = Start(levels, seed + 2 * round + 1, folder_.File(runs[1].name + ".jsonl"), runs[1].name,
                        runs[1].name + ".txt");
    for (Run& r : runs) r.status = Wait(r.pid);

    // Each run either played (its report gives the player level it began and ended at) or was
    // refused with one line naming the other.
    std::vector<std::pair<int, int>> played;
    for (int i = 0; i < 2; ++i) {
      const Run& r = runs[i];
      const std::string printed = testsupport::ReadFile(folder_.File(r.name + ".txt"));
      const Json report = Json::parse(testsupport::ReadFile(folder_.File(r.name + "/report.json")), nullptr, false);
      if (report.is_object()) {
        const bool botLost = report.value("fault", std::string()).find("the level ended lost (aim win)") !=
                             std::string::npos;
        EXPECT_TRUE(r.status == 0 || (r.status == 1 && botLost)) << printed;
        played.emplace_back(report["player_level"]["start"].get<int>(), report["player_level"]["end"].get<int>());
        continue;
      }
      ++refused;
      EXPECT_EQ(r.status, 1) << printed;
      EXPECT_EQ(printed, "lifegame autoplay: another lifegame is playing on the save " + save() +
                             " (lifegame autoplay, pid " + std::to_string(runs[1 - i].pid) +
                             "); one process at a time may use a save\n");
    }
    // The runs that played did so one after the other: the one began where the other ended, and
    // the save holds where the last one ended.
    ASSERT_FALSE(played.empty()) << "both runs were refused";
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played.front().first, levelBefore);
    if (played.size() == 2) {
      EXPECT_EQ(played[1].first, played[0].second) << "the two runs played the same life at once";
    }
    EXPECT_EQ(Level(ReadSave(prefs(), folder_.File("check"))), played.back().second);
  }
  std::printf("two autoplays on one save: %d pairs, %d runs refused\n", pairs, refused);
}

}  // namespace
