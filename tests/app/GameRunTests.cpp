// Whole runs of the real game (boot scene, level frame, age screen, ads, SDK) with the levels that
// are not built yet stood in for: the bot plays a life as `lifegame autoplay` does.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "StandInContent.h"
#include "TempFolder.h"
#include "app/autoplay/Autoplay.h"
#include "common/ShopActivity.h"
#include "platform/prefs/PrefsStore.h"

namespace {
namespace fs = std::filesystem;

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override { content_ = bot_test::StandInContent(folder_); }
  app::AutoplayOptions Options(const std::string& name, int levels, std::uint64_t seed = 3) {
    app::AutoplayOptions o;
    o.contentRoot = content_;
    o.saveDir = folder_.File(name + "/save");
    o.outputFolder = folder_.File(name + "/run");
    o.levels = levels;
    o.seed = seed;
    return o;
  }
  // The scene of a build index in the content played: a built level, or the stand-in of one to come.
  std::string SceneAt(int index) const {
    const auto list = nlohmann::json::parse(testsupport::ReadFile(fs::path(content_) / "build_list.json"), nullptr,
                                            true, /*ignore_comments=*/true);
    for (const auto& entry : list["scenes"])
      if (entry.value("index", -1) == index) return entry["name"].get<std::string>();
    return "(none at " + std::to_string(index) + ")";
  }
  static std::string Record(const app::AutoplayOptions& o) {
    return testsupport::ReadFile(fs::path(o.outputFolder) / "analytics.jsonl");
  }
  testsupport::TempFolder folder_;
  std::string content_;
};

TEST_F(GameRun, AFreshLifeTakesTheBonusOfferAndTheGiftAndGoesOnNextRunWithTheSameSave) {
  auto o = Options("life", 6);
  o.offerChance = 1.0;
  o.watchAds = true;
  const auto one = app::Autoplay(o).Run();
  ASSERT_TRUE(one.ok()) << one.fault;
  std::vector<std::string> rows;
  for (const auto& r : one.rows) rows.push_back(std::to_string(r.playerLevel) + " " + r.scene + " " + r.outcome);
  std::vector<std::string> expected;
  for (int level = 0; level <= 5; ++level) {
    expected.push_back(std::to_string(level) + " " + SceneAt(level + 2) + " won");
    if (level == 4) expected.push_back("4 mobile_watch won");
  }
  EXPECT_EQ(rows, expected) << "the age screen after player level 4 offers the bonus level";
  EXPECT_EQ(one.playerLevelEnd, 6);
  // Every level was left through the coin multiplier's rewarded ad, counted in the level's row.
  int rowAds = 0;
  for (const auto& r : one.rows) {
    EXPECT_GE(r.adsShown, 1) << r.scene;
    rowAds += r.adsShown;
  }
  EXPECT_GE(one.adsShown, rowAds);
  const std::string record = Record(o);
  EXPECT_NE(record.find("\"placement\":\"bonus_level_mobile_watch\""), std::string::npos);
  EXPECT_NE(record.find("\"placement\":\"get_gift_on_finish\""), std::string::npos)
      << "the fourth level opens the gift";
  // The age screen at player level 5 shows rate-us; the bot answered it before going on.
  const std::string log = testsupport::ReadFile(fs::path(o.outputFolder) / "log.txt");
  EXPECT_THAT(log, ::testing::ContainsRegex("\\[bot\\] age_increase: tap RateUsPopup/(Rate|Close)"));

  int wear = 0;
  {
    auto store = engine::PrefsStore::OpenFile(o.saveDir + "/prefs.db");
    wear = store->GetInt(ShopActivity::WEAR_ON_KEY, 0);
  }
  EXPECT_NE(wear, 0) << "the gift's item is worn";

  auto next = o;
  next.levels = 1;
  next.offerChance = 0.0;  // no shop, no gift: what is worn can only come from the first run
  next.outputFolder = folder_.File("life/run2");
  const auto two = app::Autoplay(next).Run();
  ASSERT_TRUE(two.ok()) << two.fault;
  EXPECT_EQ(two.playerLevelStart, 6);
  EXPECT_EQ(two.coinsStart, one.coinsEnd);
  ASSERT_FALSE(two.rows.empty());
  EXPECT_EQ(two.rows[0].playerLevel, 6);
  auto store = engine::PrefsStore::OpenFile(o.saveDir + "/prefs.db");
  EXPECT_EQ(store->GetInt(ShopActivity::WEAR_ON_KEY, 0), wear);
}

TEST_F(GameRun, AimLoseLosesEachLevelOnceAgainstItsTimerThenRetriesThroughTheFailedScreenAndWins) {
  auto o = Options("lose", 2);
  o.aim = bot::Aim::Lose;
  const auto report = app::Autoplay(o).Run();
  ASSERT_TRUE(report.ok()) << report.fault;
  // The rows of each level in turn: a stand-in is lost against its timer and won on the retry; a built
  // level walks its own policy's losing path and ends won (at once when it cannot be lost).
  std::vector<std::vector<std::string>> levels;
  for (const auto& r : report.rows) {
    if (levels.empty() || levels.back().front().rfind(r.scene + " ", 0) != 0) levels.emplace_back();
    levels.back().push_back(r.scene + " " + r.aim + " " + r.outcome);
  }
  ASSERT_EQ(levels.size(), 2u);
  for (int slot = 0; slot < 2; ++slot) {
    const std::string scene = SceneAt(slot + 2);
    const auto& rows = levels[static_cast<std::size_t>(slot)];
    SCOPED_TRACE(scene);
    if (scene.starts_with("stand_in_")) {
      EXPECT_EQ(rows, (std::vector<std::string>{scene + " lose lost", scene + " win won"}));
    } else {
      EXPECT_EQ(rows.front().substr(0, scene.size() + 5), scene + " lose");
      EXPECT_TRUE(rows.back().ends_with(" won"));
    }
  }
  const std::string record = Record(o);
  // The first birth cannot be lost: every loss that was played was reported.
  bool lost = false;
  for (const auto& r : report.rows) lost = lost || r.outcome == "lost";
  EXPECT_EQ(record.find("\"status\":\"fail\"") != std::string::npos, lost) << "the loss was reported";
}

TEST_F(GameRun, TheRoundsLastAgeScreenOffersTheNextRoundAndEitherAnswerOpensTheNextRound) {
  for (const double offers : {0.0, 1.0}) {
    auto o = Options(offers > 0 ? "round-now" : "round-not-now", 1);
    o.offerChance = offers;
    o.watchAds = true;
    fs::create_directories(o.saveDir);
    {
      auto store = engine::PrefsStore::OpenFile(o.saveDir + "/prefs.db");
      store->SetInt("Levelnew_", 23);  // the last slot of the first round
      store->SetInt("firstplay", 0);
      store->Commit();
    }
    const auto report = app::Autoplay(o).Run();
    ASSERT_TRUE(report.ok()) << report.fault;
    EXPECT_EQ(report.playerLevelEnd, 24);
    const std::string log = testsupport::ReadFile(fs::path(o.outputFolder) / "log.txt");
    EXPECT_THAT(
        log, ::testing::HasSubstr(offers > 0 ? "tap NextRoundPopup/PlayNextRoundBtn" : "tap NextRoundPopup/NotNowBtn"));
    const std::string record = Record(o);
    if (offers > 0)
      EXPECT_NE(record.find("\"placement\":\"next_play_round_reward\""), std::string::npos);
    else
      EXPECT_EQ(record.find("next_play_round_reward"), std::string::npos);
  }
}

TEST_F(GameRun, NowAndThenTheBotVisitsTheFamilyFromTheAgeScreenAndComesBackToGoOn) {
  // The visit is a seeded choice (one in five with every offer taken): some seed of the first few
  // makes it.
  bool visited = false;
  for (std::uint64_t seed = 1; seed <= 30 && !visited; ++seed) {
    auto o = Options("family-" + std::to_string(seed), 1, seed);
    o.offerChance = 1.0;
    const auto report = app::Autoplay(o).Run();
    ASSERT_TRUE(report.ok()) << report.fault;
    const std::string log = testsupport::ReadFile(fs::path(o.outputFolder) / "log.txt");
    const auto family = log.find("[bot] _Family: playing");
    if (family == std::string::npos) continue;
    visited = true;
    EXPECT_NE(log.find("[bot] age_increase: playing", family), std::string::npos) << "back to the age screen";
    EXPECT_EQ(report.playerLevelEnd, 1) << "and on to the next level";
  }
  EXPECT_TRUE(visited);
}

TEST_F(GameRun, TheSameSeedSaveAndArgumentsGiveTheSameRecordAndAnotherSeedDoesNot) {
  const auto a = Options("a", 3, 11), b = Options("b", 3, 11), c = Options("c", 3, 12);
  for (const auto& o : {a, b, c}) {
    const auto report = app::Autoplay(o).Run();
    ASSERT_TRUE(report.ok()) << report.fault;
  }
  EXPECT_EQ(Record(a), Record(b));
  EXPECT_NE(Record(a), Record(c));
}

}  // namespace
