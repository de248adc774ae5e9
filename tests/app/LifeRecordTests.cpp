// Whole lives as the publisher sees them: the bot plays a few levels of the shipped game and every call
// the game made on an outside service (analytics.jsonl) is held against what each sender must send,
// call by call, and the save against the keys the game and its SDK keep, after a fresh run, a second
// run, a launch a day later, a run killed midway and the opening of a new round.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "ScenePlayTest.h"
#include "TempFolder.h"
#include "app/autoplay/Autoplay.h"
#include "app/host/GameHost.h"
#include "common/SceneNames.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/BuildSettings.h"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;
using Entry = engine::PrefsStore::Entry;
using engine::PrefType;

std::string Text(const json& call, const char* field) {
  const auto it = call.find(field);
  return it != call.end() && it->is_string() ? it->get<std::string>() : std::string("(none)");
}
// A field of a call; null when the call has none (a const json's [] must not be asked for a missing key).
const json& Field(const json& c, const char* name) {
  static const json none;
  const auto it = c.find(name);
  return it != c.end() ? *it : none;
}
bool Is(const json& c, const char* service, const char* call) { return c["service"] == service && c["call"] == call; }
std::string Describe(const json& c) { return c.dump(); }

std::vector<json> ReadRecord(const std::string& outputFolder) {
  std::vector<json> calls;
  std::istringstream in(testsupport::ReadFile(fs::path(outputFolder) / "analytics.jsonl"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) calls.push_back(json::parse(line));
  return calls;
}

std::map<std::string, Entry> ReadSave(const std::string& saveDir) {
  std::map<std::string, Entry> save;
  const fs::path file = fs::path(saveDir) / app::GameHost::kPrefsFile;
  if (!fs::exists(file)) return save;
  for (Entry& e : engine::PrefsStore::ReadFile(file.string())) save[e.key] = e;
  return save;
}
int Int(const std::map<std::string, Entry>& save, const std::string& key, int fallback = 0) {
  const auto it = save.find(key);
  return it != save.end() && it->second.type == PrefType::Int ? it->second.intValue : fallback;
}
double Float(const std::map<std::string, Entry>& save, const std::string& key) {
  const auto it = save.find(key);
  return it != save.end() && it->second.type == PrefType::Float ? it->second.floatValue : 0.0;
}
// The number a Saveable keeps as {"value": n}.
double Saved(const std::map<std::string, Entry>& save, const std::string& key) {
  const auto it = save.find(key);
  if (it == save.end() || it->second.type != PrefType::String) return 0.0;
  return json::parse(it->second.stringValue).at("value").get<double>();
}

const engine::BuildSettings& Build() {
  static const engine::BuildSettings build = engine::BuildSettings::Parse(
      testsupport::ReadFile(fs::path(testsupport::ShippedContentFolder()) / "settings" / "build.json"), "build.json");
  return build;
}
// The token's event name in the build settings; "?" for a token the build does not have.
std::string TokenName(const std::string& token) {
  for (const auto& [name, t] : Build().eventTokens)
    if (t == token) return name;
  return "?";
}
std::string ChannelName() {
  std::string id;
  for (char c : Build().applicationIdentifier)
    if (c != '.') id += c;
  return id + "_channel";
}

// The preference keys the game and its SDK may keep, with their kinds.
PrefType KindOfKey(const std::string& key, bool& known) {
  static const std::set<std::string> ints = {"Levelnew_",
                                             "firstplay",
                                             "reward_watch",
                                             "parent_sex",
                                             "parent_hair",
                                             "parent_eye",
                                             "parent_skin",
                                             "parent_pair_sex",
                                             "parent_pair_hair",
                                             "parent_pair_eye",
                                             "parent_pair_skin",
                                             "hair",
                                             "eye",
                                             "sex",
                                             "skin",
                                             "pair_hair",
                                             "pair_skin",
                                             "pair_eye",
                                             "pair_sex",
                                             "house",
                                             "car_type",
                                             "car_color",
                                             "car_glass_color",
                                             "intelligence",
                                             "strength",
                                             "coins",
                                             "wear_on",
                                             "animal_type",
                                             "animal_eye_color",
                                             "animal_skin_color",
                                             "sound",
                                             "vibro",
                                             "userRewardedImpressions",
                                             "userInterImpressions"};
  static const std::set<std::string> floats = {"fill", "userRewardedAdRevenue", "userRewardedECPM",
                                               "userInterAdRevenue", "userInterECPM"};
  // "lang" and "lang_code": the language the boot set from the phone's (or the settings window chose).
  static const std::set<std::string> texts = {"name",      "wear", "start_game_stamp", "LaunchDate", "playTime",
                                              "startTime", "lang", "lang_code"};
  static const std::set<std::string> items = {"Empty", "CapHelicopter", "HatCowboy",  "StarGlasses", "CatEars",
                                              "Crown", "FocusHat",      "HeartGlass", "DevilHat",    "Ring"};
  known = true;
  if (ints.count(key)) return PrefType::Int;
  if (floats.count(key)) return PrefType::Float;
  if (texts.count(key)) return PrefType::String;
  for (std::string_view bonus : SceneNames::BONUS_SCENES)
    if (key == bonus) return PrefType::Int;
  std::smatch m;
  static const std::regex numbered("(impressionAchivement|playTimeAchivements)_([0-9]+)");
  if (std::regex_match(key, m, numbered)) {
    const int n = std::stoi(m[2]);
    known = m[1] == "impressionAchivement" ? n <= 24 : n <= 7;
    return PrefType::Int;
  }
  static const std::regex shop("(.+)_(unlocked|new)");
  if (std::regex_match(key, m, shop) && items.count(m[1])) return PrefType::Int;
  static const std::regex day("(.+)_([0-9]+)");
  if (std::regex_match(key, m, day) && m[1] == ChannelName()) return PrefType::Int;
  known = false;
  return PrefType::Int;
}

// The ad placements the game passes, by format.
bool KnownPlacement(const std::string& adType, const std::string& placement) {
  static const std::set<std::string> rewarded = {"coin_multiply_on_finish",
                                                 "not_like_choice",
                                                 "next_play_round_reward",
                                                 "get_gift_on_finish",
                                                 "main_menu",
                                                 "money_for_home",
                                                 "car",
                                                 "dragon",
                                                 "moving_coin_click"};
  if (adType == "rewarded_video") {
    if (rewarded.count(placement)) return true;
    if (std::regex_match(placement, std::regex("skip_level_ [0-9]+"))) return true;
    for (std::string_view bonus : SceneNames::BONUS_SCENES)
      if (placement == "bonus_level_" + std::string(bonus)) return true;
    return false;
  }
  if (adType == "interstitial") return placement == "level_completed";
  return adType == "banner" && placement == "MainScreen";
}

// One milestone of the SDK's ladders, as its events name it.
struct Milestone {
  const char* kind;  // revenue, ecpm, impressions
  double threshold;
  int number;  // suffix of its preference key
  std::string Name() const {
    const std::string v = threshold == 0.5 ? "05" : std::to_string(static_cast<int>(threshold));
    if (std::string(kind) == "revenue") return "ad_revenue_" + v + "_usd";
    if (std::string(kind) == "ecpm") return "ecpm_" + v + "_usd";
    return "ad_impressions_" + v;
  }
};
const std::vector<Milestone>& Ladder() {
  static const std::vector<Milestone> ladder = {
      {"revenue", 0.5, 8},     {"revenue", 1, 9},       {"revenue", 2, 10},       {"revenue", 4, 11},
      {"revenue", 6, 12},      {"revenue", 7, 13},      {"revenue", 10, 14},      {"revenue", 15, 15},
      {"ecpm", 5, 0},          {"ecpm", 15, 1},         {"ecpm", 25, 2},          {"ecpm", 35, 3},
      {"ecpm", 45, 4},         {"ecpm", 65, 5},         {"ecpm", 85, 6},          {"ecpm", 100, 7},
      {"impressions", 1, 16},  {"impressions", 5, 17},  {"impressions", 10, 18},  {"impressions", 20, 24},
      {"impressions", 25, 19}, {"impressions", 45, 20}, {"impressions", 100, 21}, {"impressions", 200, 22},
      {"impressions", 500, 23}};
  return ladder;
}
struct PlayMilestone {
  int minutes;
  int number;
};
const std::vector<PlayMilestone>& PlayLadder() {
  static const std::vector<PlayMilestone> ladder = {{5, 5},  {10, 6},  {20, 7},  {40, 0},
                                                    {80, 1}, {150, 2}, {250, 3}, {400, 4}};
  return ladder;
}

// One run of the game and what it left.
struct LifeRun {
  app::AutoplayOptions options;
  app::AutoplayReport report;
  std::vector<json> record;
  std::map<std::string, Entry> before, after;  // the save around the run
};

class LifeRecord : public ::testing::Test {
 protected:
  app::AutoplayOptions Options(const std::string& run, int levels, std::uint64_t seed) {
    app::AutoplayOptions o;
    o.contentRoot = testsupport::ShippedContentFolder();
    o.saveDir = folder_.File(save_);
    o.outputFolder = folder_.File(run);
    o.levels = levels;
    o.seed = seed;
    return o;
  }
  LifeRun Play(const app::AutoplayOptions& o) {
    LifeRun r;
    r.options = o;
    r.before = ReadSave(o.saveDir);
    r.report = app::Autoplay(o).Run();
    r.record = ReadRecord(o.outputFolder);
    r.after = ReadSave(o.saveDir);
    return r;
  }
  // Sets keys of the save before a run (the game is not running).
  void Preset(const std::function<void(engine::PrefsStore&)>& change) {
    fs::create_directories(folder_.File(save_));
    auto store = engine::PrefsStore::OpenFile(folder_.File(save_) + "/" + app::GameHost::kPrefsFile);
    change(*store);
    store->Commit();
  }
  // Moves the save's calendar on, as if the phone lay unused that long.
  void LetTimePass(double hours) {
    Preset([&](engine::PrefsStore& s) {
      s.SetHostValue(app::GameHost::kCalendarKey, *s.HostValue(app::GameHost::kCalendarKey) + hours * 3600.0);
    });
  }

  testsupport::TempFolder folder_;
  std::string save_ = "save";  // the save folder's name in folder_
};

std::vector<std::string> Progressions(const std::vector<json>& record) {
  std::vector<std::string> seen;
  for (const json& c : record) {
    if (!Is(c, "progression", "progression")) continue;
    EXPECT_FALSE(c.contains("progression2") || c.contains("progression3")) << Describe(c);
    seen.push_back(Text(c, "status") + " " + Text(c, "progression1"));
  }
  return seen;
}

// What the rows of a run call for: the boot's start of the saved level; per level scene its end (fail
// when lost, complete when won and left forward: a bonus level too); the start of the next level when
// the age screen went on, except into a new round through the next-round popup's play-now button.
std::vector<std::string> ExpectedProgressions(const app::AutoplayReport& r, bool roundPlayedNow = false) {
  std::vector<std::string> expected{"start " + std::to_string(r.playerLevelStart)};
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    const app::LevelRow& row = r.rows[i];
    if (row.outcome == "lost") expected.push_back("fail " + std::to_string(row.playerLevel));
    if (row.outcome == "won") expected.push_back("complete " + std::to_string(row.playerLevel));
    const int next = i + 1 < r.rows.size() ? r.rows[i + 1].playerLevel : r.playerLevelEnd;
    if (next > row.playerLevel && !(roundPlayedNow && next % 24 == 0))
      expected.push_back("start " + std::to_string(next));
  }
  return expected;
}

// Every shown ad is reported once to the progression service in the same frame, with the format's
// type, the network "MAX" and a placement of the game's table; nothing else reports an ad. An
// interstitial only follows a level's complete at a player level of at least "level_ads" (3), more
// than 30 s of game time after the last full-screen ad.
void ExpectAdEvents(const LifeRun& run) {
  const auto& rec = run.record;
  bool sdkReady = false;
  double lastFullScreen = -1e9;
  std::size_t reported = 0, shows = 0;
  for (std::size_t i = 0; i < rec.size(); ++i) {
    const json& c = rec[i];
    if (Is(c, "mediation", "sdk_initialized")) sdkReady = true;
    if (Is(c, "progression", "ad")) {
      ++reported;
      EXPECT_EQ(Text(c, "action"), "show") << Describe(c);
      EXPECT_EQ(Text(c, "network"), "MAX") << Describe(c);
      EXPECT_TRUE(KnownPlacement(Text(c, "ad_type"), Text(c, "placement"))) << Describe(c);
    }
    std::string type;
    if (Is(c, "mediation", "show_rewarded")) type = "rewarded_video";
    if (Is(c, "mediation", "show_interstitial")) type = "interstitial";
    if (Is(c, "mediation", "show_banner")) type = "banner";
    if (type.empty()) continue;
    ++shows;
    SCOPED_TRACE(Describe(c));
    ASSERT_LT(i + 1, rec.size());
    const json& ad = rec[i + 1];
    ASSERT_TRUE(Is(ad, "progression", "ad")) << "the show is reported at once: " << Describe(ad);
    EXPECT_EQ(Text(ad, "ad_type"), type);
    EXPECT_EQ(ad["frame"], c["frame"]);
    if (type != "banner") {
      EXPECT_EQ(Text(ad, "placement"), Text(c, "placement"));
    }
    if (type == "banner") {
      EXPECT_EQ(Text(ad, "placement"), "MainScreen");
      EXPECT_TRUE(sdkReady) << "the banner waits for the mediation SDK";
    }
    const double t = c["time"].get<double>();
    if (type == "interstitial") {
      EXPECT_TRUE(sdkReady);
      EXPECT_GT(t - lastFullScreen, 30.0) << "interstitials are paced";
      // The finish screen's next button: the interstitial, then the level's complete.
      ASSERT_LT(i + 2, rec.size());
      const json& complete = rec[i + 2];
      EXPECT_TRUE(Is(complete, "progression", "progression") && Text(complete, "status") == "complete")
          << Describe(complete);
      EXPECT_GE(std::stoi(Text(complete, "progression1")), 3) << "level_ads";
    }
    if (type != "banner") lastFullScreen = t;
    // The finish screen's offers leave the level at once: its complete follows in the same frame.
    const std::string placement = Text(c, "placement");
    if (placement == "coin_multiply_on_finish" || placement == "get_gift_on_finish") {
      ASSERT_LT(i + 2, rec.size());
      const json& complete = rec[i + 2];
      EXPECT_TRUE(Is(complete, "progression", "progression") && Text(complete, "status") == "complete")
          << Describe(complete);
    }
  }
  EXPECT_EQ(reported, shows) << "no ad event without a show";
}

// Every paid impression of a rewarded or interstitial ad fans out, in this order and in its frame, to
// the social, event and profile services; the counters in the save add up; every milestone the
// totals reach is reported once per install to every service (attribution by its own token) and its
// flag stored. Returns the names of the milestones unlocked in this run.
std::vector<std::string> ExpectImpressions(const LifeRun& run) {
  const auto& rec = run.record;
  int rewarded = Int(run.before, "userRewardedImpressions"), inter = Int(run.before, "userInterImpressions");
  double rewardedRevenue = Float(run.before, "userRewardedAdRevenue"),
         interRevenue = Float(run.before, "userInterAdRevenue");
  std::set<int> unlocked;
  for (const Milestone& m : Ladder())
    if (Int(run.before, "impressionAchivement_" + std::to_string(m.number)) == 1) unlocked.insert(m.number);
  std::vector<std::string> reached;
  for (std::size_t i = 0; i < rec.size(); ++i) {
    const json& paid = rec[i];
    if (!Is(paid, "mediation", "ad_revenue_paid")) continue;
    const std::string format = Text(paid, "ad_format");
    if (format == "banner") continue;
    SCOPED_TRACE(Describe(paid));
    const double revenue = paid["revenue"].get<double>();
    const std::string sdkFormat = format == "rewarded" ? "rewarded video" : "fullscreen";
    const json six = {{"ad_platform", "max"},
                      {"ad_source", paid["network"]},
                      {"ad_unit_name", paid["ad_unit"]},
                      {"ad_format", sdkFormat},
                      {"currency", "USD"},
                      {"value", revenue}};
    std::size_t at = i + 1;
    auto next = [&]() -> const json& {
      static const json none = json::object({{"service", ""}, {"call", ""}});
      if (at >= rec.size()) return none;
      const json& c = rec[at++];
      EXPECT_EQ(c["frame"], paid["frame"]) << Describe(c);
      return c;
    };
    const json& social = next();
    EXPECT_TRUE(Is(social, "social", "app_event") && Text(social, "name") == "Ad Revenue") << Describe(social);
    EXPECT_EQ(Field(social, "value_to_sum"), 0.0);
    EXPECT_DOUBLE_EQ(std::stod(Field(Field(social, "params"), "AdRevenue").get<std::string>()), revenue);
    for (const char* name :
         {"ad_impression_mediation", "ad_impression_mediation_v2", "ad_impression_mediation_v3", "ad_impression"}) {
      const json& e = next();
      EXPECT_TRUE(Is(e, "event", "event") && Text(e, "name") == name) << Describe(e);
      EXPECT_EQ(Field(e, "params").dump(), six.dump()) << "the six parameters in order";
    }
    const json& total = next();
    EXPECT_TRUE(Is(total, "event", "event") && Text(total, "name") == "total_revenue") << Describe(total);
    EXPECT_EQ(Field(total, "params").dump(), json({{"value", revenue}, {"currency", "USD"}}).dump());
    const json& profile = next();
    EXPECT_TRUE(Is(profile, "profile", "event") && Text(profile, "name") == "ad_impression_mediation")
        << Describe(profile);
    EXPECT_EQ(Field(profile, "params").dump(), six.dump());
    if (format == "rewarded") {
      const json& reward = next();
      EXPECT_TRUE(Is(reward, "event", "event") && Text(reward, "name") == "ad_reward" && !reward.contains("params"))
          << Describe(reward);
      ++rewarded;
      rewardedRevenue += static_cast<float>(revenue);
    } else {
      ++inter;
      interRevenue += static_cast<float>(revenue);
    }
    const int n = rewarded + inter;
    const double totalRevenue = rewardedRevenue + interRevenue, ecpm = totalRevenue / n * 1000.0;
    for (const Milestone& m : Ladder()) {
      if (unlocked.count(m.number)) continue;
      const double value = std::string(m.kind) == "revenue" ? totalRevenue : std::string(m.kind) == "ecpm" ? ecpm : n;
      if (value < m.threshold - 1e-6) continue;
      unlocked.insert(m.number);
      reached.push_back(m.Name());
      SCOPED_TRACE(m.Name());
      const json& e = next();
      EXPECT_TRUE(Is(e, "event", "event") && Text(e, "name") == m.Name()) << Describe(e);
      const json& p = next();
      EXPECT_TRUE(Is(p, "profile", "event") && Text(p, "name") == "impressionAchivements") << Describe(p);
      const json& s = next();
      EXPECT_TRUE(Is(s, "social", "app_event") && Text(s, "name") == "achievement_unlocked") << Describe(s);
      const json& sum = Field(s, "value_to_sum");
      EXPECT_NEAR(sum.is_number() ? sum.get<double>() : -1.0, value, 1e-3 * std::max(1.0, value));
      if (std::string(m.kind) == "impressions") {
        const json& d = next();
        EXPECT_TRUE(Is(d, "progression", "design") && Text(d, "event_id") == m.Name()) << Describe(d);
      }
      const json& a = next();
      EXPECT_TRUE(Is(a, "attribution", "track")) << Describe(a);
      EXPECT_EQ(TokenName(Text(a, "token")), m.Name()) << "the milestone's own token";
      EXPECT_FALSE(a.contains("before_start")) << Describe(a);
    }
  }
  // Nothing else sends a milestone, and the save holds what was counted.
  std::multiset<std::string> sent;
  for (const json& c : rec)
    if (Is(c, "event", "event") && std::regex_match(Text(c, "name"), std::regex("(ad_revenue|ecpm|ad_impressions)_.*")))
      sent.insert(Text(c, "name"));
  EXPECT_EQ(sent, std::multiset<std::string>(reached.begin(), reached.end())) << "each milestone once per install";
  EXPECT_EQ(Int(run.after, "userRewardedImpressions"), rewarded);
  EXPECT_EQ(Int(run.after, "userInterImpressions"), inter);
  EXPECT_NEAR(Float(run.after, "userRewardedAdRevenue"), rewardedRevenue, 1e-6);
  EXPECT_NEAR(Float(run.after, "userInterAdRevenue"), interRevenue, 1e-6);
  if (rewarded > 0) {
    EXPECT_NEAR(Float(run.after, "userRewardedECPM"), rewardedRevenue / rewarded * 1000.0, 1e-3);
  }
  for (const Milestone& m : Ladder())
    EXPECT_EQ(Int(run.after, "impressionAchivement_" + std::to_string(m.number), -1), unlocked.count(m.number) ? 1 : 0)
        << m.Name();
  return reached;
}

// A profile report every minute of play with the minutes and the densities, the 25-minute events, the
// play-time milestones once each (attribution by token); the save's play time is the whole minutes.
void ExpectPlayTime(const LifeRun& run) {
  int minutes = static_cast<int>(Saved(run.before, "playTime")) / 60;
  std::set<int> unlocked;
  for (const PlayMilestone& m : PlayLadder())
    if (Int(run.before, "playTimeAchivements_" + std::to_string(m.number)) == 1) unlocked.insert(m.minutes);
  int rewarded = Int(run.before, "userRewardedImpressions"), inter = Int(run.before, "userInterImpressions");
  std::vector<std::string> expected, seen;
  for (std::size_t i = 0; i < run.record.size(); ++i) {
    const json& c = run.record[i];
    if (Is(c, "mediation", "ad_revenue_paid")) {
      if (Text(c, "ad_format") == "rewarded") ++rewarded;
      if (Text(c, "ad_format") == "interstitial") ++inter;
    }
    const bool playTimeEvent = Is(c, "event", "event") && Text(c, "name").rfind("PlayTime", 0) == 0;
    const bool playTimeToken = Is(c, "attribution", "track") && TokenName(Text(c, "token")).rfind("playtime_", 0) == 0;
    // Each with the minute it came in: the 25-minute events before that minute's report, the
    // milestones after it.
    if (playTimeEvent) seen.push_back(Text(c, "name") + " @" + std::to_string(minutes));
    if (playTimeToken) seen.push_back("token " + TokenName(Text(c, "token")) + " @" + std::to_string(minutes));
    if (!Is(c, "profile", "user_profile")) continue;
    ++minutes;
    SCOPED_TRACE(Describe(c));
    json attributes = {{"PlayTime", static_cast<double>(minutes)}};
    if (rewarded > 0) attributes["Rewarded Density"] = static_cast<double>(minutes / rewarded);
    if (inter > 0) attributes["Inter Density"] = static_cast<double>(minutes / inter);
    EXPECT_EQ(Field(c, "attributes"), attributes);
    ASSERT_LT(i + 1, run.record.size());
    EXPECT_TRUE(Is(run.record[i + 1], "profile", "send_events_buffer")) << Describe(run.record[i + 1]);
    const std::string at = " @" + std::to_string(minutes);
    if (minutes % 25 == 0 && minutes <= 100)
      expected.push_back("PlayTime:" + std::to_string(minutes) + "minutes @" + std::to_string(minutes - 1));
    for (const PlayMilestone& m : PlayLadder()) {
      if (unlocked.count(m.minutes) || minutes <= m.minutes) continue;
      unlocked.insert(m.minutes);
      expected.push_back("PlayTime_" + std::to_string(m.minutes) + at);
      expected.push_back("token playtime_" + std::to_string(m.minutes) + at);
    }
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Saved(run.after, "playTime"), minutes * 60.0);
  for (const PlayMilestone& m : PlayLadder())
    EXPECT_EQ(Int(run.after, "playTimeAchivements_" + std::to_string(m.number), -1), unlocked.count(m.minutes) ? 1 : 0)
        << m.minutes;
}

// Once per launch, after the attribution SDK has started: the app-open token; the retention token only
// on a launch 24 to 48 hours after the first.
void ExpectLaunch(const LifeRun& run, bool retention) {
  bool started = false;
  std::vector<std::string> launch;
  for (const json& c : run.record) {
    if (Is(c, "attribution", "start")) {
      EXPECT_FALSE(started) << "one start a launch";
      started = true;
      EXPECT_EQ(Field(c, "environment"), "production");
    }
    if (!Is(c, "attribution", "track")) continue;
    EXPECT_TRUE(started && !c.contains("before_start")) << "an event the SDK would drop: " << Describe(c);
    const std::string name = TokenName(Text(c, "token"));
    EXPECT_NE(name, "?") << Describe(c);
    if (name == "StartAppEventId" || name == "Retention") launch.push_back(name);
  }
  std::vector<std::string> expected{"StartAppEventId"};
  if (retention) expected.push_back("Retention");
  EXPECT_EQ(launch, expected);
}

// The keys of the save are the game's and its SDK's, each of its kind, and hold what the run did.
void ExpectSave(const LifeRun& run) {
  const auto& s = run.after;
  for (const auto& [key, e] : s) {
    bool known = false;
    const PrefType kind = KindOfKey(key, known);
    EXPECT_TRUE(known) << "a key nobody owns: " << key;
    EXPECT_EQ(static_cast<int>(e.type), static_cast<int>(kind)) << key;
  }
  const app::AutoplayReport& r = run.report;
  EXPECT_EQ(Int(s, "Levelnew_"), r.playerLevelEnd);
  EXPECT_EQ(Int(s, "coins"), r.coinsEnd);
  if (r.playerLevelEnd > 0) {
    EXPECT_EQ(Int(s, "firstplay", -1), 0);
  }
  if (!r.rows.empty()) {
    EXPECT_NEAR(Float(s, "fill"), r.rows.back().fill, 1e-6);
  }
  EXPECT_EQ(Int(s, "sound", -1), 1);
  EXPECT_EQ(Int(s, "vibro", -1), 1);
  EXPECT_FALSE(s.count("reward_watch")) << "no ad was clicked";
  // The parents' looks are the looks at the last finish; nothing changed them since.
  for (const char* look : {"sex", "hair", "eye", "skin", "pair_sex", "pair_hair", "pair_eye", "pair_skin"})
    EXPECT_EQ(Int(s, std::string("parent_") + look, -1), Int(s, look)) << look;
  // The SDK's first-run values are written once and kept.
  for (const char* key : {"start_game_stamp", "LaunchDate", "startTime"}) {
    ASSERT_TRUE(s.count(key)) << key;
    if (run.before.count(key)) {
      EXPECT_EQ(s.at(key).stringValue, run.before.at(key).stringValue) << key;
    }
  }
  // Each scheduled reminder's identifier is kept under its day.
  for (const json& c : run.record)
    if (Is(c, "notifications", "schedule")) {
      bool kept = false;
      for (const auto& [key, e] : s)
        kept = kept || (key.rfind(ChannelName() + "_", 0) == 0 && e.type == PrefType::Int && e.intValue == c["id"]);
      EXPECT_TRUE(kept) << Describe(c);
    }
}

// No secret of the build reaches the log, the report or the record; event tokens show only as the
// token of a tracked event.
void ExpectNoSecrets(const LifeRun& run) {
  const fs::path out = run.options.outputFolder;
  const std::string log = testsupport::ReadFile(out / "log.txt"), report = testsupport::ReadFile(out / "report.json"),
                    record = testsupport::ReadFile(out / "analytics.jsonl");
  std::vector<std::string> secrets = Build().Secrets();
  for (const std::string& secret : secrets) {
    EXPECT_EQ(log.find(secret), std::string::npos) << "log.txt";
    EXPECT_EQ(report.find(secret), std::string::npos) << "report.json";
  }
  for (const std::string& unit : {Build().adUnits.interstitial, Build().adUnits.rewarded, Build().adUnits.banner}) {
    EXPECT_EQ(log.find(unit), std::string::npos) << "log.txt";
    EXPECT_EQ(report.find(unit), std::string::npos) << "report.json";
  }
  EXPECT_EQ(record.find(Build().sdkKey), std::string::npos);
  EXPECT_EQ(record.find(Build().attributionAppToken), std::string::npos);
  for (const json& c : run.record) {
    if (Is(c, "attribution", "track")) continue;
    const std::string line = c.dump();
    for (const auto& [name, token] : Build().eventTokens) {
      EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
  }
}

// Everything a run must send and keep, whatever the bot chose.
void ExpectWholeRun(const LifeRun& run, bool retention = false) {
  ASSERT_TRUE(run.report.ok()) << run.report.fault;
  const bool roundPlayedNow = testsupport::ReadFile(fs::path(run.options.outputFolder) / "log.txt")
                                  .find("tap NextRoundPopup/PlayNextRoundBtn") != std::string::npos;
  EXPECT_EQ(Progressions(run.record), ExpectedProgressions(run.report, roundPlayedNow));
  // The boot's start goes out 3 s of game time after the boot.
  for (const json& c : run.record)
    if (Is(c, "progression", "progression")) {
      EXPECT_NEAR(c["time"].get<double>(), 3.0, 1.5 / 60) << Describe(c);
      break;
    }
  ExpectAdEvents(run);
  ExpectImpressions(run);
  ExpectPlayTime(run);
  ExpectLaunch(run, retention);
  ExpectSave(run);
  ExpectNoSecrets(run);
  // Services nothing in the game calls.
  for (const json& c : run.record) {
    EXPECT_NE(c["service"], "review") << Describe(c);
  }
}

// The three reminders of the asset, at 20:00 on the days from `firstDay` (0 = the launch's day).
void ExpectReminders(const LifeRun& run, const std::vector<int>& days) {
  std::vector<std::string> scheduled;
  for (const json& c : run.record)
    if (Is(c, "notifications", "schedule")) {
      EXPECT_EQ(Text(c, "channel"), ChannelName());
      scheduled.push_back(Text(c, "fire_time"));
    }
  std::vector<std::string> expected;
  for (int day : days)
    expected.push_back("2026-01-" + std::string(day + 5 < 10 ? "0" : "") + std::to_string(day + 5) + "T20:00:00Z");
  EXPECT_EQ(scheduled, expected);
}

TEST_F(LifeRecord, AFreshLifeSendsAndKeepsExactlyWhatEachPartOfTheGameOwes) {
  auto o = Options("run1", 5, 4);
  o.watchAds = true;
  o.offerChance = 1.0;
  const LifeRun run = Play(o);
  ExpectWholeRun(run);
  // The birth's name panel: the name the player confirmed, as a design event, and in the save.
  std::vector<std::string> designs;
  for (const json& c : run.record)
    if (Is(c, "progression", "design") && Text(c, "event_id").rfind("ad_impressions_", 0) != 0)
      designs.push_back(Text(c, "event_id"));
  ASSERT_TRUE(run.after.count("name"));
  EXPECT_EQ(designs, std::vector<std::string>(1, run.after.at("name").stringValue));
  // The first launch: the reminder channel of this application, three reminders from today on.
  std::vector<json> channels;
  for (const json& c : run.record)
    if (Is(c, "notifications", "register_channel")) channels.push_back(c);
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(Text(channels[0], "channel"), ChannelName());
  EXPECT_EQ(Text(channels[0], "name"), Build().productName + " Channel");
  ExpectReminders(run, {0, 1, 2});
  // The offers the bot took: the gift at the fourth level, the bonus level at player level 4.
  std::set<std::string> placements;
  for (const json& c : run.record)
    if (Is(c, "progression", "ad")) placements.insert(Text(c, "placement"));
  EXPECT_THAT(placements, ::testing::IsSupersetOf({"coin_multiply_on_finish", "get_gift_on_finish",
                                                   "bonus_level_mobile_watch", "MainScreen"}));
  EXPECT_EQ(Int(run.after, "mobile_watch", -2), 1) << "the bonus level played";
  // The gift's item is unlocked and worn.
  static const char* const kItems[] = {"Empty", "CapHelicopter", "HatCowboy",  "StarGlasses", "CatEars",
                                       "Crown", "FocusHat",      "HeartGlass", "DevilHat",    "Ring"};
  const int worn = Int(run.after, "wear_on");
  ASSERT_GT(worn, 0);
  ASSERT_LT(worn, 10);
  EXPECT_EQ(Int(run.after, std::string(kItems[worn]) + "_unlocked"), 1);
}

TEST_F(LifeRecord, ASecondRunAndALaunchADayLaterGoOnWithoutSendingAnythingTwice) {
  auto o = Options("run1", 3, 5);
  const LifeRun one = Play(o);
  ASSERT_NO_FATAL_FAILURE(ExpectWholeRun(one));

  o.outputFolder = folder_.File("run2");
  o.levels = 2;
  const LifeRun two = Play(o);
  ExpectWholeRun(two);
  EXPECT_EQ(two.report.playerLevelStart, one.report.playerLevelEnd);
  ExpectReminders(two, {});  // the same day: the three are still pending

  // The evening, past the reminders' 20:00: the series starts tomorrow, whose reminder and the
  // next day's are still pending; only the third day is new.
  LetTimePass(10);
  o.outputFolder = folder_.File("run3");
  o.levels = 1;
  const LifeRun three = Play(o);
  ExpectWholeRun(three);
  ExpectReminders(three, {3});

  // The next day at about 17:00, 30 hours after the first launch: the first day's reminder went off
  // and today's is scheduled anew; tomorrow's is still pending.
  LetTimePass(20);
  o.outputFolder = folder_.File("run4");
  const LifeRun four = Play(o);
  ExpectWholeRun(four, /*retention=*/true);
  ExpectReminders(four, {1});
}

// A run killed (SIGKILL) at any moment leaves a save the next run goes on from: the last frame's
// writes are whole, nothing the killed run reported is reported again.
TEST_F(LifeRecord, ARunKilledMidwayLeavesASaveTheNextRunGoesOnFrom) {
  const std::string save = folder_.File("save"), out = folder_.File("killed");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string content = testsupport::ShippedContentFolder();
    execl(LIFEGAME_PROGRAM, LIFEGAME_PROGRAM, "autoplay", "--levels", "20", "--seed", "6", "--watch-ads", "--quiet",
          "--save", save.c_str(), "--out", out.c_str(), "--content", content.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Killed once the second level was left and a milestone or two were reported.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int completes = 0, status = 0;
  bool ended = false;
  while (completes < 2 && !ended && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ended = waitpid(pid, &status, WNOHANG) == pid;
    const fs::path file = fs::path(out) / "analytics.jsonl";
    if (!fs::exists(file)) continue;
    const std::string text = testsupport::ReadFile(file);
    completes = 0;
    for (auto at = text.find("\"status\":\"complete\""); at != std::string::npos;
         at = text.find("\"status\":\"complete\"", at + 1))
      ++completes;
  }
  ASSERT_FALSE(ended) << "the run ended before it was killed, status " << status;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run was still going when killed";
  const std::vector<json> killed = ReadRecord(out);

  auto o = Options("after", 1, 7);
  o.watchAds = true;
  const LifeRun next = Play(o);
  ExpectWholeRun(next);
  // The save went on from where the kill left it: the player level of the last start the killed run
  // sent (one less when the kill came within the frame of that start, before its end-of-frame commit).
  ASSERT_FALSE(killed.empty());
  const auto lastFrame = killed.back()["frame"];
  int lastStart = -1;
  bool inLastFrame = false;
  for (const json& c : killed)
    if (Is(c, "progression", "progression") && Text(c, "status") == "start") {
      lastStart = std::stoi(Text(c, "progression1"));
      inLastFrame = c["frame"] == lastFrame;
    }
  if (inLastFrame)
    EXPECT_THAT(next.report.playerLevelStart, ::testing::AnyOf(lastStart, lastStart - 1));
  else
    EXPECT_EQ(next.report.playerLevelStart, lastStart);
  std::set<std::string> before;
  for (const json& c : killed)
    if (Is(c, "event", "event") && c["frame"] != lastFrame) before.insert(Text(c, "name"));
  for (const json& c : next.record)
    if (Is(c, "event", "event") &&
        std::regex_match(Text(c, "name"), std::regex("(ad_revenue|ecpm|ad_impressions|PlayTime_).*"))) {
      EXPECT_FALSE(before.count(Text(c, "name"))) << "reported again after the kill: " << Describe(c);
    }
}

TEST_F(LifeRecord, TheRoundsEndGoesOnToTheNextRoundWithOrWithoutItsStartEvent) {
  for (const double offers : {0.0, 1.0}) {
    SCOPED_TRACE(offers);
    save_ = offers > 0 ? "save-now" : "save-not-now";
    Preset([](engine::PrefsStore& s) {
      s.SetInt("Levelnew_", 23);
      s.SetInt("firstplay", 0);
    });
    auto o = Options("run-" + save_, 1, 3);
    o.offerChance = offers;
    o.watchAds = true;
    const LifeRun run = Play(o);
    ASSERT_TRUE(run.report.ok()) << run.report.fault;
    EXPECT_EQ(Int(run.after, "Levelnew_"), 24);
    // The popup's play-now button goes on to the next round without a start event.
    const std::vector<std::string> expected = offers > 0
                                                  ? std::vector<std::string>{"start 23", "complete 23"}
                                                  : std::vector<std::string>{"start 23", "complete 23", "start 24"};
    EXPECT_EQ(Progressions(run.record), expected);
    ExpectAdEvents(run);
    ExpectImpressions(run);
    ExpectSave(run);
  }
}

TEST_F(LifeRecord, ALostLevelSendsOneFailAndTheRetryItsComplete) {
  Preset([](engine::PrefsStore& s) {
    s.SetInt("Levelnew_", 19);  // the umbrella, lost to the rain
    s.SetInt("firstplay", 0);
    // Looks an earlier life chose, each its own value: the finish copies each to its own parent key.
    int value = 0;
    for (const char* look : {"sex", "hair", "eye", "skin", "pair_sex", "pair_hair", "pair_eye", "pair_skin"})
      s.SetInt(look, value++ % 2 == 0 ? 1 : 0);
  });
  auto o = Options("lose", 1, 2);
  o.aim = bot::Aim::Lose;
  const LifeRun run = Play(o);
  ExpectWholeRun(run);
  EXPECT_EQ(Progressions(run.record), (std::vector<std::string>{"start 19", "fail 19", "complete 19", "start 20"}));
}

TEST_F(LifeRecord, PlayTimeGoesOnFromTheSaveAndUnlocksItsMilestonesOnce) {
  struct Case {
    int storedMinutes;
    std::vector<int> unlocked;  // the milestones an earlier launch reached
    std::vector<std::string> sent;
  };
  // A run of three levels plays a minute and some seconds.
  for (const Case& c : {Case{24, {5}, {"PlayTime:25minutes", "PlayTime_10", "PlayTime_20"}},
                        Case{9, {5}, {}},  // minute 10 is not past the 10-minute milestone
                        Case{99, {5, 10, 20, 40, 80}, {"PlayTime:100minutes"}}}) {
    SCOPED_TRACE(c.storedMinutes);
    save_ = "save-" + std::to_string(c.storedMinutes);
    Preset([&](engine::PrefsStore& s) {
      s.SetString("playTime", "{\"value\":" + std::to_string(c.storedMinutes * 60) + "}");
      for (const PlayMilestone& m : PlayLadder()) {
        const bool done = std::find(c.unlocked.begin(), c.unlocked.end(), m.minutes) != c.unlocked.end();
        s.SetInt("playTimeAchivements_" + std::to_string(m.number), done ? 1 : 0);
      }
    });
    const LifeRun run = Play(Options("run-" + save_, 3, 8));
    ExpectWholeRun(run);
    std::vector<std::string> sent;
    for (const json& e : run.record)
      if (Is(e, "event", "event") && Text(e, "name").rfind("PlayTime", 0) == 0) sent.push_back(Text(e, "name"));
    EXPECT_EQ(sent, c.sent);
  }
}

// The interstitial of the finish screen's skip button waits for the player level "level_ads" (3): at
// level 2 none is asked for although the pacing gate is open (more than 30 s since the start).
TEST_F(LifeRecord, NoInterstitialBeforeTheLevelOfLevelAds) {
  Preset([](engine::PrefsStore& s) {
    s.SetInt("Levelnew_", 1);
    s.SetInt("firstplay", 0);
  });
  auto o = Options("run", 2, 3);
  o.offerChance = 0.0;  // every level is left through the skip button
  const LifeRun run = Play(o);
  ExpectWholeRun(run);
  for (const json& c : run.record) EXPECT_FALSE(Is(c, "mediation", "show_interstitial")) << Describe(c);
  double secondSkip = 0;
  for (const json& c : run.record)
    if (Is(c, "progression", "progression") && Text(c, "status") == "complete") secondSkip = c["time"].get<double>();
  EXPECT_GT(secondSkip, 31.0) << "the gate was open";
}

// The age screen after player level 4 offers the first bonus level; declined, it is offered again at
// player level 6 through the next button, free, and the life goes on after it.
TEST_F(LifeRecord, ADeclinedBonusLevelIsOfferedAgainTwoLevelsLater) {
  Preset([](engine::PrefsStore& s) {
    s.SetInt("Levelnew_", 4);
    s.SetInt("firstplay", 0);
  });
  auto o = Options("run", 3, 3);
  o.offerChance = 0.0;
  const LifeRun run = Play(o);
  ExpectWholeRun(run);
  EXPECT_EQ(Progressions(run.record), (std::vector<std::string>{"start 4", "complete 4", "start 5", "complete 5",
                                                                "start 6", "complete 6", "complete 6", "start 7"}));
  ASSERT_EQ(run.report.rows.size(), 4u);
  EXPECT_EQ(run.report.rows[3].scene, "mobile_watch");
  EXPECT_EQ(Int(run.after, "mobile_watch", -2), 1);
  for (const json& c : run.record)
    EXPECT_NE(Text(c, "placement"), "bonus_level_mobile_watch") << "the second offer is free";
}

}  // namespace
