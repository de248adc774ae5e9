// Whole runs of the real game (boot scene, level frame, age screen, ads, SDK) with the levels that
// are not built yet stood in for: the bot plays a life as `lifegame autoplay` does.
#include <gtest/gtest.h>

#include <filesystem>

#include "StandInContent.h"
#include "TempFolder.h"
#include "app/autoplay/Autoplay.h"
#include "platform/prefs/PrefsStore.h"
#include "wardrobe/ShopActivity.h"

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
  EXPECT_EQ(rows, (std::vector<std::string>{"0 birth_1 won", "1 stand_in_3 won", "2 stand_in_4 won", "3 stand_in_5 won",
                                            "4 crowd_friends won", "4 mobile_watch won", "5 stand_in_7 won"}))
      << "the age screen after player level 4 offers the bonus level";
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
  EXPECT_NE(record.find("\"placement\":\"get_gift_on_finish\""), std::string::npos) << "the fourth level opens the gift";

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
  std::vector<std::string> rows;
  for (const auto& r : report.rows) rows.push_back(r.scene + " " + r.aim + " " + r.outcome);
  // The first birth cannot be lost: the aim lose wins it and goes on.
  EXPECT_EQ(rows, (std::vector<std::string>{"birth_1 lose won", "stand_in_3 lose lost", "stand_in_3 win won"}));
  const std::string record = Record(o);
  EXPECT_NE(record.find("\"status\":\"fail\",\"progression1\":\"1\""), std::string::npos) << "the loss was reported";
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
