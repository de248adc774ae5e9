// Whole autoplay runs on the bot's test game: the same run twice is the same record, a second run
// goes on with the first one's life, a missing level stops the run by name, the aim lose walks the
// losing paths, a save that can no longer be written ends the run with a fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "BotFixture.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "app/autoplay/Autoplay.h"
#include "app/buildinfo/BuildInfo.h"

namespace {
namespace fs = std::filesystem;

// Plays complete autoplay runs inside the test process and compares their reports and written
// files. Options gives each named run its own save and output folder under one temporary folder,
// so runs are independent unless a test reuses a save on purpose. Play returns the report, and
// Record reads back the analytics file of the same run. Most checks go through the report's rows,
// one for each scene played, which include retries and so can outnumber the levels counted.
class AutoplayRun : public ::testing::Test {
 protected:
  app::AutoplayOptions Options(const std::string& name, int levels, std::uint64_t seed = 7) {
    app::AutoplayOptions o;
    o.contentRoot = bot_test::FixtureContent();
    o.saveDir = folder_.File(name + "/save");
    o.outputFolder = folder_.File(name + "/run");
    o.levels = levels;
    o.seed = seed;
    return o;
  }
  static app::AutoplayReport Play(const app::AutoplayOptions& o) { return app::Autoplay(o).Run(); }
  static std::string Record(const app::AutoplayOptions& o) {
    return testsupport::ReadFile(fs::path(o.outputFolder) / "analytics.jsonl");
  }
  testsupport::TempFolder folder_;
};

TEST_F(AutoplayRun, TheSameSeedAndSaveGiveTheSameRecordByteForByteAndAnotherSeedDiffers) {
  // The first two differ only in their folders, so equal records also show that no path gets into
  // them. The third changes only the seed.
  const auto a = Options("a", 3, 7), b = Options("b", 3, 7), c = Options("c", 3, 8);
  for (const auto& o : {a, b, c}) {
    const auto report = Play(o);
    ASSERT_TRUE(report.ok()) << report.fault;
    EXPECT_EQ(report.levelsCounted, 3);
  }
  const std::string record = Record(a);
  // Two empty records would compare equal, so this keeps the next check meaningful.
  EXPECT_FALSE(record.empty());
  EXPECT_EQ(record, Record(b));
  EXPECT_NE(record, Record(c)) << "the bot's seeded choices (take the multiplier or not) differ";
}

TEST_F(AutoplayRun, ASecondRunGoesOnWithTheFirstRunsLife) {
  auto first = Options("life", 2);
  const auto one = Play(first);
  ASSERT_TRUE(one.ok()) << one.fault;
  EXPECT_EQ(one.playerLevelStart, 0);
  EXPECT_EQ(one.playerLevelEnd, 2);
  ASSERT_EQ(one.rows.size(), 2u);
  EXPECT_EQ(one.rows[0].scene, "walk_short");
  EXPECT_EQ(one.rows[1].scene, "walk_timed");
  EXPECT_GT(one.coinsEnd, 0);

  // Copying the options keeps the save folder, and that is what carries the life over. Two levels
  // were played, so this run starts at player level 2 and plays the third slot.
  auto second = first;
  second.levels = 1;
  const auto two = Play(second);
  ASSERT_TRUE(two.ok()) << two.fault;
  EXPECT_EQ(two.playerLevelStart, 2);
  EXPECT_EQ(two.coinsStart, one.coinsEnd);
  ASSERT_EQ(two.rows.size(), 1u);
  EXPECT_EQ(two.rows[0].playerLevel, 2);
  EXPECT_EQ(two.rows[0].slot, 2);
  EXPECT_EQ(two.rows[0].scene, "walk_long");
  // A lower bound only: the bot's seeded choice about the multiplier can raise the level's
  // earnings.
  EXPECT_GE(two.rows[0].coins, one.coinsEnd + 20);
}

TEST_F(AutoplayRun, ALevelTheBuildListLacksIsAFaultNamingItsIndexOrACleanStopWhenAsked) {
  auto o = Options("missing", 5);
  const auto fault = Play(o);
  EXPECT_FALSE(fault.ok());
  EXPECT_THAT(fault.fault,
              ::testing::MatchesRegex("scene 'age_increase', frame [0-9]+: the game asked for build index 5, "
                                      "which the build list lacks"));
  EXPECT_EQ(fault.levelsCounted, 3) << "player levels 0 to 2 were played";
  EXPECT_EQ(fault.ExitCode(), 1);

  auto again = Options("missing-stop", 5);
  again.stopAtMissingScene = true;
  const auto stopped = Play(again);
  EXPECT_TRUE(stopped.ok()) << stopped.fault;
  EXPECT_EQ(stopped.levelsCounted, 3);
  EXPECT_THAT(stopped.stopped, ::testing::HasSubstr("build index 5"));
  EXPECT_THAT(testsupport::ReadFile(fs::path(again.outputFolder) / "report.json"), ::testing::HasSubstr("\"stopped\""));
}

TEST_F(AutoplayRun, AimLoseLosesTheLevelThatCanBeLostThenWinsItOnTheRetry) {
  auto o = Options("lose", 2);
  o.aim = bot::Aim::Lose;
  const auto report = Play(o);
  ASSERT_TRUE(report.ok()) << report.fault;
  std::vector<std::string> seen;
  for (const auto& r : report.rows) seen.push_back(r.scene + " " + r.aim + " " + r.outcome);
  // The first level cannot be lost, so it is won despite the aim and counts at once. The second is
  // lost and then replayed with the aim to win, giving three rows for two levels.
  EXPECT_EQ(seen, (std::vector<std::string>{"walk_short lose won", "walk_timed lose lost", "walk_timed win won"}));
  // The first row counts as played to its aim too, although it says lose and won, since that level
  // offers no way to lose.
  for (const auto& r : report.rows) EXPECT_TRUE(r.asAimed) << r.scene;
}

TEST_F(AutoplayRun, OnlyPlaysOneSceneOnce) {
  auto o = Options("only", 1);
  o.only = "walk_long";
  const auto report = Play(o);
  ASSERT_TRUE(report.ok()) << report.fault;
  ASSERT_EQ(report.rows.size(), 1u);
  EXPECT_EQ(report.rows[0].scene, "walk_long");
  EXPECT_EQ(report.rows[0].outcome, "won");
  // The player level goes up on the age screen, so a single scene played alone leaves it at 0 even
  // when won.
  EXPECT_EQ(report.playerLevelEnd, 0) << "the age screen was not played";
}

// The command line keeps no rows in memory: report.json must still hold every row heard, in order.
TEST_F(AutoplayRun, ReportJsonHoldsEveryRowInOrderWhetherOrNotTheRunKeepsThem) {
  auto o = Options("rows", 2);
  o.aim = bot::Aim::Lose;  // a retry too: three rows for two levels
  for (const bool keep : {true, false}) {
    o.keepRows = keep;
    o.outputFolder = folder_.File(keep ? "rows/kept" : "rows/streamed");
    o.saveDir = folder_.File(keep ? "rows/kept-save" : "rows/streamed-save");
    std::vector<app::LevelRow> heard;
    const auto report = app::Autoplay(o).Run([&](const app::LevelRow& r) { heard.push_back(r); });
    ASSERT_TRUE(report.ok()) << report.fault;
    EXPECT_EQ(report.scenesPlayed, 3);
    EXPECT_EQ(report.rows.size(), keep ? 3u : 0u);
    const auto json = nlohmann::json::parse(testsupport::ReadFile(fs::path(o.outputFolder) / "report.json"));
    EXPECT_EQ(json["levels_counted"], 2);
    EXPECT_EQ(json["version"], app::ProgramIdentity()) << "the report names the build that wrote it";
    const auto& levels = json["levels"];
    ASSERT_EQ(levels.size(), heard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(levels[i]["scene"], heard[i].scene) << i;
      EXPECT_EQ(levels[i]["outcome"], heard[i].outcome) << i;
      EXPECT_EQ(levels[i]["player_level"], heard[i].playerLevel) << i;
      EXPECT_EQ(levels[i]["coins"], heard[i].coins) << i;
    }
    EXPECT_FALSE(fs::exists(fs::path(o.outputFolder) / app::Autoplay::kRowsFile)) << "report.json took the rows over";
  }
}

// A full disk, as far as this process goes: no file may grow past 40 KiB, room enough to open the
// save (its -shm takes 32 KiB) and no more than a few commits.
TEST_F(AutoplayRun, ASaveThatCanNoLongerBeWrittenEndsTheRunWithAFaultAndTheLifeGoesOnFromItLater) {
  // The real game: the bot's test game is over before the save outgrows the limit.
  auto o = Options("full", 1);
  const char* source = std::getenv("LIFEGAME_SOURCE_DIR");
  o.contentRoot = (fs::path(source && *source ? source : ".") / "content").string();
  o.stopAtMissingScene = true;
  ASSERT_TRUE(Play(o).ok());
  o.levels = 3;
  app::AutoplayReport report;
  {
    testsupport::FileSizeLimit limit(40 << 10);
    ASSERT_TRUE(limit.applied());
    EXPECT_NO_THROW(report = Play(o));
  }
  EXPECT_FALSE(report.ok());
  EXPECT_THAT(report.fault, ::testing::AnyOf(::testing::HasSubstr("could not be saved"),
                                             ::testing::HasSubstr("cannot write the save's calendar")));
  EXPECT_EQ(report.fault.find('\n'), std::string::npos);

  o.levels = 1;
  const auto after = Play(o);
  EXPECT_TRUE(after.ok()) << after.fault;
  EXPECT_GE(after.playerLevelStart, 1) << "the first run's level was lost";
}

}  // namespace
