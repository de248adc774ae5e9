// `lifegame simulate`: a population file is checked before any player runs; players are drawn from
// the seed and their index alone; shards merged give the report of one run; a resumed run plays only
// the players not done; a variant is played by the same players and compared; a faulting life is
// reported with its seed and replay command while the others play on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ProgramRun.h"
#include "ScenePlayTest.h"
#include "TempFolder.h"
#include "app/replay/Session.h"
#include "app/simulate/Population.h"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

using bot_test::Ran;
using bot_test::RunInPipe;

// Two small segments; every player plays a couple of short sessions.
constexpr const char* kPopulation = R"({
  "segments": [
    {"name": "watchers", "weight": 1, "watch_ads": 1, "offer_chance": 0.8, "click_chance": 0.3,
     "countries": {"US": 1, "JP": 1}, "levels_per_session": {"uniform": [1, 2]}, "hours_between_sessions": 30},
    {"name": "skippers", "weight": 1, "watch_ads": {"uniform": [0, 0.3]}, "offer_chance": 0.2,
     "countries": {"#N/A": 1}, "fill_rate": 0.7, "offline": {"chance": 1, "frames": 400},
     "levels_per_session": 2, "hours_between_sessions": {"uniform": [1, 5]}, "quit_chance": 0.3}
  ]
})";

const std::vector<std::string> kCountries = {"US", "JP", "#N/A"};

class Simulate : public ::testing::Test {
 protected:
  void SetUp() override {
    population_ = folder_.File("population.json");
    testsupport::WriteFile(population_, kPopulation);
  }
  std::string Args(const std::string& out, const std::string& more = "") const {
    return "simulate --population " + population_ + " --players 4 --levels 3 --seed 11 --jobs 2 --quiet --content " +
           testsupport::ShippedContentFolder() + " --out " + folder_.File(out) + " " + more;
  }
  std::string Report(const std::string& out) const {
    return testsupport::ReadFile(fs::path(folder_.File(out)) / "report.json");
  }
  testsupport::TempFolder folder_;
  std::string population_;
};

TEST(Population, AFileThatIsWrongIsRefusedNamingTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"[]", "pop.json: /: expected an object with \"segments\""},
      {"{\"segments\": []}", "pop.json: /segments: expected a list of at least one segment"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1}], \"players\": 3}",
       "pop.json: /players: not a field of a population"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"watch_add\": 1}]}",
       "pop.json: /segments/0/watch_add: not a field of a segment"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 0}]}",
       "pop.json: /segments/0/weight: must be a number above 0, got 0"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": -2}]}",
       "pop.json: /segments/0/weight: must be a number above 0, got -2"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"watch_ads\": 1.5}]}",
       "pop.json: /segments/0/watch_ads: must be from 0 to 1, got 1.5"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"quit_chance\": {\"uniform\": [-0.1, 0.2]}}]}",
       "pop.json: /segments/0/quit_chance: must be from 0 to 1"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"click_chance\": {\"uniform\": [0.5, 0.2]}}]}",
       "pop.json: /segments/0/click_chance/uniform: the low bound is above the high bound"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"countries\": {\"US\": 1, \"DE\": 2}}]}",
       "pop.json: /segments/0/countries/DE: a country the revenue table does not know (it knows US, JP, #N/A)"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"countries\": {\"US\": 0}}]}",
       "pop.json: /segments/0/countries/US: must be a number above 0"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"levels_per_session\": 0}]}",
       "pop.json: /segments/0/levels_per_session: must be from 1"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1, \"offline\": {\"chance\": 2}}]}",
       "pop.json: /segments/0/offline/chance: must be from 0 to 1"},
      {"{\"segments\": [{\"name\": \"a\", \"weight\": 1}, {\"name\": \"a\", \"weight\": 1}]}",
       "pop.json: /segments/1/name: a second segment named 'a'"},
      {"{\"segments\": [{\"weight\": 1}]}", "pop.json: /segments/0/name: expected a name"},
      {"{\"segments\": [", "pop.json: not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      app::sim::ParsePopulation(c.text, "pop.json", kCountries);
      ADD_FAILURE() << "accepted";
    } catch (const app::sim::PopulationError& e) {
      EXPECT_THAT(e.what(), ::testing::StartsWith(c.says));
    }
  }
  EXPECT_NO_THROW(app::sim::ParsePopulation(kPopulation, "pop.json", kCountries));
}

// A player's draws depend on the seed and the index only, and the weights and ranges hold.
TEST(Population, APlayerIsDrawnFromTheSeedAndItsIndexAlone) {
  const auto pop = app::sim::ParsePopulation(kPopulation, "pop.json", kCountries);
  const auto a = app::sim::DrawPlayer(pop, 11, 3, 20), b = app::sim::DrawPlayer(pop, 11, 3, 20);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.segment, b.segment);
  EXPECT_EQ(a.levels, b.levels);
  EXPECT_NE(app::sim::DrawPlayer(pop, 11, 4, 20).seed, a.seed);
  EXPECT_NE(app::sim::DrawPlayer(pop, 12, 3, 20).seed, a.seed);
  int watchers = 0;
  for (int i = 0; i < 400; ++i) {
    const auto p = app::sim::DrawPlayer(pop, 5, i, 20);
    int levels = 0;
    for (const auto& s : p.sessions) {
      levels += s.levels;
      EXPECT_GE(s.levels, 1);
    }
    EXPECT_EQ(levels, p.levels);
    EXPECT_EQ(p.sessions.front().awayHours, 0.0) << "the first session starts the life";
    if (p.segment == "watchers") {
      ++watchers;
      EXPECT_EQ(p.levels, 20) << "no quit chance";
      EXPECT_THAT(p.country, ::testing::AnyOf("US", "JP"));
      for (const auto& s : p.sessions) EXPECT_LE(s.levels, 2);
      for (std::size_t k = 1; k < p.sessions.size(); ++k) EXPECT_EQ(p.sessions[k].awayHours, 30.0);
    } else {
      EXPECT_EQ(p.country, "#N/A");
      EXPECT_LE(p.watchAds, 0.3);
      for (const auto& s : p.sessions) EXPECT_GT(s.offlineLast, s.offlineFirst);
    }
  }
  EXPECT_GT(watchers, 150);
  EXPECT_LT(watchers, 250);
}

// The report of two shards merged is byte for byte the report of one run of the same players; a
// resumed run plays only the players whose figures are missing and gives the same report again.
TEST_F(Simulate, TwoShardsMergedGiveTheReportOfOneRunAndAResumeGoesOnFromThePlayersDone) {
  const Ran one = RunInPipe(Args("one"));
  ASSERT_EQ(one.exitCode, 0) << one.output;
  EXPECT_THAT(one.output, ::testing::HasSubstr("4 player lives played, 0 faulted (4 in this run)"));
  const json report = json::parse(Report("one"));
  const json& base = report["variants"]["base"];
  EXPECT_EQ(base["players_played"], 4);
  EXPECT_EQ(base["funnel"][0], 4) << "every player starts at level 0";
  EXPECT_GT(base["headline"]["revenue_per_player"].get<double>(), 0.0);
  EXPECT_GT(base["revenue"]["by_placement_per_player"]["banner"].get<double>(), 0.0)
      << "the banner's impressions are paid";
  EXPECT_EQ(base["revenue"]["deciles"].size(), 9u);
  EXPECT_TRUE(base["milestones"].contains("ad_impressions_1"));
  EXPECT_FALSE(report["program"].get<std::string>().empty());
  const std::string html = testsupport::ReadFile(fs::path(folder_.File("one")) / "report.html");
  EXPECT_THAT(html, ::testing::HasSubstr("<svg"));
  EXPECT_THAT(html, ::testing::Not(::testing::HasSubstr("src=\"http")));

  for (const char* shard : {"1/2", "2/2"}) {
    const Ran r = RunInPipe(Args(std::string("shard") + shard[0], std::string("--shard ") + shard));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, ::testing::HasSubstr("2 player lives played"));
  }
  const Ran merged = RunInPipe("simulate merge " + folder_.File("shard1") + " " + folder_.File("shard2") + " --out " +
                               folder_.File("merged"));
  ASSERT_EQ(merged.exitCode, 0) << merged.output;
  EXPECT_EQ(Report("merged"), Report("one"));

  // A folder that holds a simulation is not played over; --resume plays the missing player alone.
  const Ran again = RunInPipe(Args("one"));
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_THAT(again.output, ::testing::HasSubstr("holds a simulation already: --resume goes on with it"));
  fs::remove(fs::path(folder_.File("one")) / "players" / "base" / "2.json");
  const Ran resumed = RunInPipe(Args("one", "--resume --jobs 1"));
  ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
  EXPECT_THAT(resumed.output, ::testing::HasSubstr("4 player lives played, 0 faulted (1 in this run)"));
  EXPECT_EQ(Report("one"), testsupport::ReadFile(fs::path(folder_.File("merged")) / "report.json"));
  const Ran otherSeed = RunInPipe(Args("one", "--resume --seed 12"));
  EXPECT_EQ(otherSeed.exitCode, 2);
  EXPECT_THAT(otherSeed.output, ::testing::HasSubstr("a different simulation"));
}

// A worker plays many lives in turn: a life's figures are the same whichever worker plays it, after
// whichever others, or alone; and the report, folded in player order as lives end in any order, is
// the same bytes at any number of workers.
TEST_F(Simulate, ALifeIsTheSameWhicheverWorkerPlaysItAfterWhichLivesOrAlone) {
  const std::string more = "--players 5 --levels 4";
  for (const char* jobs : {"1", "3"}) {
    const Ran r = RunInPipe(Args(std::string("jobs") + jobs, more + " --jobs " + jobs));
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  EXPECT_EQ(Report("jobs1"), Report("jobs3"));
  const auto figures = [&](const std::string& out, int player) {
    return testsupport::ReadFile(fs::path(folder_.File(out)) / "players" / "base" / (std::to_string(player) + ".json"));
  };
  for (int player = 0; player < 5; ++player) {
    SCOPED_TRACE(player);
    EXPECT_EQ(figures("jobs1", player), figures("jobs3", player));
    const std::string alone = "alone" + std::to_string(player);
    const Ran r = RunInPipe(Args(alone, more + " --player " + std::to_string(player)));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(figures(alone, player), figures("jobs1", player));
  }
}

// Sessions are launches of the game on the player's save, the calendar moved on by the time away: a
// player back 30 hours after the first launch sends the day-1 retention, and gets its reminders
// scheduled again; back after two hours, the same day, neither.
TEST_F(Simulate, SessionsMoveTheCalendarOnSoThatRetentionAndRemindersHappen) {
  struct Case {
    int hours;
    bool retention;
    double reminders;
  };
  for (const Case& c : {Case{30, true, 4.0}, Case{2, false, 3.0}}) {
    SCOPED_TRACE(c.hours);
    testsupport::WriteFile(population_, R"({"segments": [{"name": "daily", "weight": 1, "levels_per_session": 1,
      "hours_between_sessions": )" + std::to_string(c.hours) +
                                            "}]}");
    const std::string out = "sessions-" + std::to_string(c.hours);
    const Ran r = RunInPipe(Args(out, "--players 2 --levels 2"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json base = json::parse(Report(out))["variants"]["base"];
    EXPECT_EQ(base["sessions"]["per_player"], 2.0);
    EXPECT_EQ(base["milestones"].contains("attribution:Retention"), c.retention);
    if (c.retention) {
      EXPECT_EQ(base["milestones"]["attribution:Retention"]["share"], 1.0);
    }
    EXPECT_EQ(base["milestones"]["attribution:StartAppEventId"]["share"], 1.0);
    EXPECT_EQ(base["sessions"]["reminders_scheduled_per_player"], c.reminders);
  }
}

// A variant plays the same players: with nothing changed every difference is 0; a variant whose
// content does not check, and bad arguments, are refused before any player runs.
TEST_F(Simulate, AVariantIsPlayedByTheSamePlayersAndABrokenOneIsRefusedFirst) {
  fs::create_directories(folder_.File("same"));
  const Ran r = RunInPipe(Args("v", "--variant same=" + folder_.File("same")));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json report = json::parse(Report("v"));
  ASSERT_TRUE(report["comparison"].contains("same"));
  for (const auto& [figure, c] : report["comparison"]["same"].items()) {
    if (!c.is_object()) continue;
    SCOPED_TRACE(figure);
    EXPECT_EQ(c["difference"], 0.0);
    EXPECT_EQ(c["ci95"], json::array({0.0, 0.0}));
  }
  EXPECT_EQ(report["variants"]["same"]["headline"], report["variants"]["base"]["headline"]);

  // Every impression paid twice as much: the same ads, twice the revenue, an interval of gains only
  // (a resample may draw only players who saw no ad).
  fs::create_directories(folder_.File("rich/settings"));
  testsupport::WriteFile(folder_.File("rich/settings/ad_revenue.json"), R"({"revenues": {
    "US": {"full": 0.057932724, "rewarded_video": 0.065509244, "banner": 0.0018924298},
    "JP": {"full": 0.05505494, "rewarded_video": 0.066108912, "banner": 0.0015161184},
    "#N/A": {"full": 0.013488264, "rewarded_video": 0.017421594, "banner": 0.00064137416}}})");
  const Ran rich = RunInPipe(Args("rich-run", "--variant rich=" + folder_.File("rich")));
  ASSERT_EQ(rich.exitCode, 0) << rich.output;
  const json cmp = json::parse(Report("rich-run"))["comparison"]["rich"];
  const double base = cmp["revenue_per_player"]["base"].get<double>(),
               diff = cmp["revenue_per_player"]["difference"].get<double>();
  EXPECT_GT(base, 0.0);
  EXPECT_NEAR(diff, base, 1e-9);
  EXPECT_GE(cmp["revenue_per_player"]["ci95"][0].get<double>(), 0.0);
  EXPECT_GT(cmp["revenue_per_player"]["ci95"][1].get<double>(), 0.0);
  EXPECT_LE(cmp["revenue_per_player"]["ci95"][0].get<double>(), diff);
  EXPECT_GE(cmp["revenue_per_player"]["ci95"][1].get<double>(), diff);
  EXPECT_EQ(cmp["levels_per_player"]["difference"], 0.0) << "the same play";

  // A remote value the game reads: interstitials only from player level 99 on.
  testsupport::WriteFile(population_, R"({"segments": [{"name": "skippers", "weight": 1, "offer_chance": 0}]})");
  fs::create_directories(folder_.File("late-ads/settings"));
  testsupport::WriteFile(folder_.File("late-ads/settings/remote_config.json"), R"({"level_ads": "99"})");
  const Ran late = RunInPipe(Args("late", "--players 2 --levels 6 --variant late=" + folder_.File("late-ads")));
  ASSERT_EQ(late.exitCode, 0) << late.output;
  const json lateReport = json::parse(Report("late"));
  EXPECT_GT(lateReport["variants"]["base"]["ads"]["interstitials_per_player"].get<double>(), 0.0);
  EXPECT_EQ(lateReport["variants"]["late"]["ads"]["interstitials_per_player"], 0.0);
  EXPECT_LT(lateReport["comparison"]["late"]["revenue_per_player"]["difference"].get<double>(), 0.0);

  fs::create_directories(folder_.File("broken/scenes"));
  testsupport::WriteFile(folder_.File("broken/scenes/birth_1.json"), "{ \"objects\": [ { \"name\": 3 } ] }");
  struct Case {
    std::string more;
    std::string says;
  };
  fs::create_directories(folder_.File("bad-remote/settings"));
  testsupport::WriteFile(folder_.File("bad-remote/settings/remote_config.json"), R"({"level_ads": 5})");
  const Case cases[] = {
      {"--variant remote=" + folder_.File("bad-remote"),
       "lifegame simulate: --variant remote=" + folder_.File("bad-remote") + ": the content does not check:\n  " +
           folder_.File("bad-remote") +
           "/settings/remote_config.json: 1:2: /level_ads: a remote value is text, got 5\n"},
      {"--variant out=" + folder_.File(""), "lifegame simulate: --variant out=" + folder_.File("") +
                                                ": the output folder " + folder_.File("refused") +
                                                " lies in the variant's folder"},
      {"--variant bad=" + folder_.File("broken"),
       "lifegame simulate: --variant bad=" + folder_.File("broken") + ": the content does not check:"},
      {"--variant nothing", "lifegame simulate: --variant must be NAME=DIR, got 'nothing'"},
      {"--variant x=" + folder_.File("none"),
       "lifegame simulate: --variant x=" + folder_.File("none") + ": no folder at"},
      {"--shard 3/2", "lifegame simulate: --shard must be K/N with 1 <= K <= N, got '3/2'"},
      {"--players 0", "lifegame simulate: --players must be at least 1, got 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.more);
    const Ran bad = RunInPipe(Args("refused", c.more));
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_THAT(bad.output, ::testing::StartsWith(c.says));
    EXPECT_FALSE(fs::exists(fs::path(folder_.File("refused")) / "players")) << "no player ran";
  }
  testsupport::WriteFile(population_, R"({"segments": [{"name": "a", "weight": 1, "countries": {"FR": 1}}]})");
  const Ran country = RunInPipe(Args("refused"));
  EXPECT_EQ(country.exitCode, 2);
  EXPECT_THAT(
      country.output,
      ::testing::HasSubstr(population_ + ": /segments/0/countries/FR: a country the revenue table does not know"));
}

// A life that faults is reported with its seed and the command that plays it again; the other players
// play on, and the replay faults the same way.
TEST_F(Simulate, AFaultingLifeIsReportedWithItsSeedAndReplayAndTheOthersPlayOn) {
  // The variant renames the second level so that the bot has no policy for it: a fault at player level 1.
  const std::string content = testsupport::ShippedContentFolder();
  std::string list = testsupport::ReadFile(fs::path(content) / "build_list.json");
  const std::string from = "\"name\": \"02_Baby's_Answers\"";
  ASSERT_NE(list.find(from), std::string::npos);
  list.replace(list.find(from), from.size(), "\"name\": \"unknown_level\"");
  fs::create_directories(folder_.File("faulty/assets/flow"));
  testsupport::WriteFile(folder_.File("faulty/build_list.json"), list);
  // The level settings follow the rename, so the content still checks and the fault is the bot's.
  std::string settings = testsupport::ReadFile(fs::path(content) / "assets/flow/level_settings.json");
  const std::string level = "\"02_Baby's_Answers\"";
  ASSERT_NE(settings.find(level), std::string::npos);
  for (std::size_t at; (at = settings.find(level)) != std::string::npos;)
    settings.replace(at, level.size(), "\"unknown_level\"");
  testsupport::WriteFile(folder_.File("faulty/assets/flow/level_settings.json"), settings);
  const Ran r = RunInPipe(Args("f", "--variant faulty=" + folder_.File("faulty")));
  EXPECT_EQ(r.exitCode, 1) << r.output;
  const json report = json::parse(Report("f"));
  EXPECT_EQ(report["variants"]["base"]["players_faulted"], 0) << "the base players played on";
  const json& faults = report["faults"];
  ASSERT_FALSE(faults.empty());
  const json& f = faults[0];
  EXPECT_EQ(f["variant"], "faulty");
  EXPECT_THAT(f["fault"].get<std::string>(), ::testing::HasSubstr("no bot policy plays this scene"));
  const std::string replay = f["replay"].get<std::string>();
  EXPECT_THAT(replay, ::testing::HasSubstr("--player " + std::to_string(f["player"].get<int>())));
  EXPECT_THAT(r.output, ::testing::HasSubstr("replay: " + replay));
  // The replay plays that one player again, into a folder of its own, and faults the same way.
  const std::string out = folder_.File("replayed");
  const std::string args = replay.substr(replay.find(" simulate ") + 1,
                                         replay.rfind(" --out ") - replay.find(" simulate ") - 1);
  const Ran again = RunInPipe(args + " --quiet --out " + out);
  EXPECT_EQ(again.exitCode, 1) << again.output;
  const json replayed = json::parse(testsupport::ReadFile(fs::path(out) / "report.json"));
  ASSERT_FALSE(replayed["faults"].empty());
  EXPECT_EQ(replayed["faults"][0]["fault"], f["fault"]);
  EXPECT_EQ(replayed["faults"][0]["seed"], f["seed"]);
  // The faulted life's files are kept for a look, its session among them, recorded on the content
  // the life played (so that `replay` takes it).
  const fs::path kept = fs::path(folder_.File("f")) / "work" / "faulty" / std::to_string(f["player"].get<int>());
  std::vector<fs::path> sessions;
  if (fs::is_directory(kept))
    for (const auto& e : fs::recursive_directory_iterator(kept))
      if (e.path().filename() == "session.jsonl") sessions.push_back(e.path());
  ASSERT_EQ(sessions.size(), 1u);
  std::ifstream in(sessions[0]);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(json::parse(header)["content"],
            app::ContentHash(fs::path(folder_.File("f")) / "variants" / "faulty" / "content"));
}

// Starts the program in a process group of its own; the caller kills and reaps it.
pid_t Start(const std::string& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", (std::string("exec ") + LIFEGAME_PROGRAM + " " + args + " >/dev/null 2>&1").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);
  return pid;
}

// The worker processes a simulate has running now.
std::vector<pid_t> Workers(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t child; in >> child;) out.push_back(child);
  return out;
}

// A worker killed midway is a fault with its seed, the others play on, and --resume plays that
// player again; a simulate killed whole loses only the players it was playing, and --resume gives
// the report an unbroken run gives.
TEST_F(Simulate, AKilledWorkerOrAKilledRunLosesOnlyThePlayersBeingPlayed) {
  const std::string args = Args("killed", "--players 6 --levels 2");
  const pid_t run = Start(args);
  std::vector<pid_t> workers;
  for (int i = 0; i < 20000 && workers.empty(); ++i) {
    workers = Workers(run);
    if (workers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(workers.empty()) << "no worker came";
  kill(workers.front(), SIGKILL);
  int status = 0;
  waitpid(run, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "a player faulted";
  const json report = json::parse(Report("killed"));
  ASSERT_EQ(report["faults"].size(), 1u);
  EXPECT_THAT(report["faults"][0]["fault"].get<std::string>(), ::testing::HasSubstr("ended on signal 9"));
  EXPECT_EQ(report["variants"]["base"]["players_played"], 5) << "the others played on";
  const Ran resumed = RunInPipe(Args("killed", "--players 6 --levels 2 --resume"));
  ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
  EXPECT_THAT(resumed.output, ::testing::HasSubstr("6 player lives played, 0 faulted (1 in this run)"));

  // The whole run killed once the first player is done, and resumed.
  const pid_t whole = Start(Args("whole", "--players 6 --levels 2 --jobs 1"));
  const fs::path players = fs::path(folder_.File("whole")) / "players" / "base";
  bool some = false;
  for (int i = 0; i < 20000 && !some; ++i) {
    std::error_code ec;
    some = fs::is_directory(players, ec) && !fs::is_empty(players, ec);
    if (!some) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(-whole, SIGKILL);
  waitpid(whole, &status, 0);
  ASSERT_TRUE(some) << "no player finished";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill";
  const Ran again = RunInPipe(Args("whole", "--players 6 --levels 2 --resume"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(Report("whole"), Report("killed"));
}

}  // namespace
