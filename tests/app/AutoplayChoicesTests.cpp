// What a player can do that the bot's plain path never does: go offline for a while (the game asks
// for its ads again once the network is back), skip a lost level through its ad, dislike a life
// choice, click a rewarded ad. Each is seeded: the same options play the same run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ScenePlayTest.h"
#include "TempFolder.h"
#include "ads/DisconnectionAdRequester.h"
#include "app/autoplay/Autoplay.h"
#include "app/host/GameHost.h"
#include "platform/prefs/PrefsStore.h"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

class AutoplayChoices : public ::testing::Test {
 protected:
  app::AutoplayOptions Options(const std::string& name, int levels, std::uint64_t seed = 3) {
    app::AutoplayOptions o;
    o.contentRoot = testsupport::ShippedContentFolder();
    o.saveDir = folder_.File(name + "/save");
    o.outputFolder = folder_.File(name + "/run");
    o.levels = levels;
    o.seed = seed;
    return o;
  }
  void PresetLevel(const app::AutoplayOptions& o, int level) {
    fs::create_directories(o.saveDir);
    auto store = engine::PrefsStore::OpenFile(o.saveDir + "/" + app::GameHost::kPrefsFile);
    store->SetInt("Levelnew_", level);
    store->SetInt("firstplay", 0);
    store->Commit();
  }
  static std::vector<json> Record(const app::AutoplayOptions& o) {
    std::vector<json> calls;
    std::istringstream in(testsupport::ReadFile(fs::path(o.outputFolder) / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) calls.push_back(json::parse(line));
    return calls;
  }
  static std::string Log(const app::AutoplayOptions& o) {
    return testsupport::ReadFile(fs::path(o.outputFolder) / "log.txt");
  }
  static std::vector<std::string> Rows(const app::AutoplayReport& r) {
    std::vector<std::string> rows;
    for (const auto& row : r.rows)
      rows.push_back(std::to_string(row.playerLevel) + " " + row.scene + " " + row.aim + " " + row.outcome);
    return rows;
  }
  // The placements of the rewarded ads the game showed, in order.
  static std::vector<std::string> RewardedShown(const std::vector<json>& record) {
    std::vector<std::string> out;
    for (const json& c : record)
      if (c["service"] == "progression" && c["call"] == "ad" && c.value("ad_type", "") == "rewarded_video")
        out.push_back(c.value("placement", ""));
    return out;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  testsupport::TempFolder folder_;
};

// The device goes offline after the start-up request: the offline window pauses the game, and once
// the network is back every ad is asked for again, once, after the spell's end.
TEST_F(AutoplayChoices, AnOfflineSpellMidRunAsksForEveryAdAgainOnceTheNetworkIsBack) {
  auto o = Options("offline", 2);
  o.offline = {{900, 1800}};
  const auto report = app::Autoplay(o).Run();
  ASSERT_TRUE(report.ok()) << report.fault;
  EXPECT_EQ(report.levelsCounted, 2);
  const std::string log = Log(o);
  EXPECT_THAT(log, ::testing::HasSubstr("False internet")) << "the window saw the spell";
  EXPECT_EQ(Count(log, DisconnectionAdRequester::kRequestedLog), 2) << "the start-up request and one after the spell";
  // The second request's ad loads go out after the spell: the interstitial and the rewarded ad.
  int loadsAfter = 0;
  for (const json& c : Record(o)) {
    if (c["service"] != "mediation" || (c["call"] != "load_interstitial" && c["call"] != "load_rewarded")) continue;
    loadsAfter += c["frame"].get<std::int64_t>() > 1800;
  }
  EXPECT_GE(loadsAfter, 2);

  // Without the spell the same run asks once.
  auto plain = Options("online", 2);
  ASSERT_TRUE(app::Autoplay(plain).Run().ok());
  EXPECT_EQ(Count(Log(plain), DisconnectionAdRequester::kRequestedLog), 1);
  EXPECT_EQ(Count(Log(plain), "False internet"), 0);
}

// Offline while the cafe's player walks into a table: the game stands still behind the offline
// window, so that take never counts and neither does serving the empty hand. The bot goes back to
// the table instead of serving the empty hand until the scene times out.
TEST_F(AutoplayChoices, ATakeLostToAnOfflineSpellInTheCafeIsTakenAgain) {
  auto o = Options("cafe-offline", 1);
  PresetLevel(o, 14);  // the cafe date
  o.offline = {{400, 550}};
  const auto report = app::Autoplay(o).Run();
  ASSERT_TRUE(report.ok()) << report.fault;
  EXPECT_THAT(Rows(report), ::testing::ElementsAre("14 cafe_food win won"));
  const std::string log = Log(o);
  EXPECT_THAT(log, ::testing::HasSubstr("False internet")) << "the spell fell on the cafe";
  EXPECT_THAT(log, ::testing::HasSubstr("the serve did not count again: take the")) << "the lost take was seen";
}

// A lost level skipped through its rewarded ad goes on to the next level without a retry; an ad
// closed early pays nothing, and the player tries again after all.
TEST_F(AutoplayChoices, ALostLevelIsSkippedThroughItsAdOrRetriedWhenTheAdDoesNotPay) {
  struct Case {
    double watch;
    std::vector<std::string> rows;
  };
  for (const Case& c :
       {Case{1.0, {"19 umbrella lose lost"}}, Case{0.0, {"19 umbrella lose lost", "19 umbrella win won"}}}) {
    SCOPED_TRACE(c.watch);
    auto o = Options("skip-" + std::to_string(static_cast<int>(c.watch)), 1);
    PresetLevel(o, 19);  // the umbrella, lost to the rain
    o.aim = bot::Aim::Lose;
    o.skipLevelChance = 1.0;
    o.watchAds = c.watch;
    o.offerChance = 0.0;
    const auto report = app::Autoplay(o).Run();
    ASSERT_TRUE(report.ok()) << report.fault;
    EXPECT_EQ(Rows(report), c.rows);
    EXPECT_EQ(report.playerLevelEnd, 20);
    const auto rewarded = RewardedShown(Record(o));
    EXPECT_THAT(rewarded, ::testing::Contains("skip_level_ 19"));
    EXPECT_THAT(Log(o), ::testing::HasSubstr("skip the level (rewarded ad): yes"));
  }
}

// A disliked life choice shows its ad and plays the level again, and the second time the choice is
// taken: nobody dislikes every choice.
TEST_F(AutoplayChoices, ADislikedLifeChoicePlaysTheLevelAgainOnceAndTheNextChoiceIsTaken) {
  auto o = Options("dislike", 1);
  o.notLikeChance = 1.0;
  o.watchAds = 1.0;
  const auto report = app::Autoplay(o).Run();
  ASSERT_TRUE(report.ok()) << report.fault;
  EXPECT_EQ(Rows(report), (std::vector<std::string>{"0 birth_1 win won", "0 birth_1 win won"}));
  EXPECT_EQ(report.playerLevelEnd, 1);
  const auto rewarded = RewardedShown(Record(o));
  EXPECT_EQ(std::count(rewarded.begin(), rewarded.end(), "not_like_choice"), 1);
  EXPECT_EQ(Count(Log(o), "dislike the life choice (rewarded ad): "), 1) << "no second decision on the level again";
}

// Clicks on rewarded ads count in the save's "reward_watch", and every fifth click total is an event.
// The draws are the run's own: the same seed clicks the same ads, a click chance of 0 none.
TEST_F(AutoplayChoices, ClickedRewardedAdsCountInTheSaveAndEveryFifthIsAnEvent) {
  auto o = Options("clicks", 5, 4);
  o.watchAds = 1.0;
  o.offerChance = 1.0;
  o.clickChance = 1.0;
  const auto report = app::Autoplay(o).Run();
  ASSERT_TRUE(report.ok()) << report.fault;
  const auto record = Record(o);
  const int clicks = static_cast<int>(std::count_if(record.begin(), record.end(), [](const json& c) {
    return c["service"] == "mediation" && c["call"] == "ad_clicked";
  }));
  const int rewarded = static_cast<int>(RewardedShown(record).size());
  ASSERT_GE(rewarded, 5) << "enough rewarded ads for a click milestone";
  EXPECT_EQ(clicks, rewarded) << "every rewarded ad clicked";
  auto store = engine::PrefsStore::OpenFile(o.saveDir + "/" + app::GameHost::kPrefsFile);
  EXPECT_EQ(store->GetInt("reward_watch", 0), clicks);
  std::vector<std::string> milestones;
  for (const json& c : record)
    if (c["service"] == "event" && c.value("name", "").rfind("ad_reward_click_", 0) == 0)
      milestones.push_back(c["name"]);
  std::vector<std::string> expected;
  for (int n = 5; n <= clicks; n += 5) expected.push_back("ad_reward_click_" + std::to_string(n));
  EXPECT_EQ(milestones, expected);

  // Half the ads clicked, twice with the same seed: the same clicks.
  std::vector<std::string> records;
  for (const char* name : {"half-a", "half-b"}) {
    auto h = Options(name, 3, 4);
    h.watchAds = 0.5;
    h.offerChance = 1.0;
    h.clickChance = 0.5;
    ASSERT_TRUE(app::Autoplay(h).Run().ok());
    records.push_back(testsupport::ReadFile(fs::path(h.outputFolder) / "analytics.jsonl"));
  }
  EXPECT_EQ(records[0], records[1]);
}

}  // namespace
