/*
 * Plays one drawn player's sessions in order on a single save folder and adds them up into one
 * JSON object. PlayPlayer runs Autoplay for each session, and ReadRecord folds the analytics file
 * it left into a shared Tally before the output folder may be deleted. Coins and gift fill come
 * from the report's rows instead and carry over between sessions. The shop's unlocks are read from
 * the save last, once no more sessions will run.
 */
#include "app/simulate/PlayerLife.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/autoplay/Autoplay.h"
#include "app/host/GameHost.h"
#include "app/replay/Session.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/BuildSettings.h"

namespace app::sim {
namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// What the player's records add up to over the sessions.
struct Tally {
  std::map<std::string, double> revenue;                     // by placement key
  std::map<std::string, int> ads;                            // displayed, by format
  std::map<std::string, std::pair<int, double>> milestones;  // first level and minute
  std::map<std::string, std::string> tokenNames;             // attribution token to its event's name
  int reminders = 0;
  int bonusTaken = 0;
  int giftTaken = 0;
  int level = 0;            // the player level of the last progression start seen
  double gameOffset = 0.0;  // game seconds of the sessions before
};

// The revenue's placement key: the interstitial, each rewarded placement, the banner.
std::string PlacementKey(const std::string& format, const std::string& placement) {
  if (format == "rewarded") return "rewarded:" + placement;
  return format;
}

// Adds one session's lines to the tally, skipping those that are blank or not JSON objects. The
// order of lines matters: a milestone gets the level of the latest progression start before it.
void ReadRecord(const fs::path& file, Tally& t) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const nlohmann::json c = nlohmann::json::parse(line, nullptr, false);
    if (!c.is_object()) continue;
    const std::string service = c.value("service", ""), call = c.value("call", "");
    if (service == "mediation" && call == "ad_revenue_paid") {
      t.revenue[PlacementKey(c.value("ad_format", ""), c.value("placement", ""))] += c.value("revenue", 0.0);
    } else if (service == "mediation" && call == "ad_displayed") {
      ++t.ads[c.value("ad_format", "")];
    } else if (service == "mediation" && call == "show_banner") {
      ++t.ads["banner"];  // a banner stays up: its shows, not its impressions
    } else if (service == "progression" && call == "progression" && c.value("status", "") == "start") {
      // atoi takes leading zeros, so "012" is level 12, and text without a number gives 0.
      t.level = std::atoi(c.value("progression1", "0").c_str());
    } else if (service == "progression" && call == "ad" && c.value("ad_type", "") == "rewarded_video") {
      const std::string placement = c.value("placement", "");
      // rfind from position 0 tests for a prefix, and the bool adds 0 or 1.
      t.bonusTaken += placement.rfind("bonus_level_", 0) == 0;
      t.giftTaken += placement == "get_gift_on_finish";
    } else if (service == "notifications" && call == "schedule") {
      ++t.reminders;
    } else if (service == "attribution" && call == "track") {
      // App opens and day-1 retention, the attribution milestones: by the build's names for the tokens.
      const auto name = t.tokenNames.find(c.value("token", ""));
      // try_emplace keeps the first time a milestone is reached. With 600 game seconds from
      // earlier sessions and a time of 90, the minute is 690 / 60 = 11.5.
      if (name != t.tokenNames.end())
        t.milestones.try_emplace("attribution:" + name->second, t.level, (t.gameOffset + c.value("time", 0.0)) / 60.0);
    } else if (service == "event" && call == "event") {
      const std::string name = c.value("name", "");
      // Left out so that it does not take an entry among the milestones.
      if (name.empty() || name == "ad_impression_mediation") continue;
      t.milestones.try_emplace(name, t.level, (t.gameOffset + c.value("time", 0.0)) / 60.0);
    }
  }
}

// Counts the integer keys that end in "_unlocked" and hold 1; a key that is nothing but the suffix
// does not count. A player without a store file has 0.
int ShopUnlocks(const std::string& saveDir) {
  const fs::path file = fs::path(saveDir) / GameHost::kPrefsFile;
  if (!fs::exists(file)) return 0;
  int n = 0;
  const std::string suffix = "_unlocked";
  for (const auto& e : engine::PrefsStore::ReadFile(file.string()))
    n += e.key.size() > suffix.size() && e.key.compare(e.key.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         e.type == engine::PrefType::Int && e.intValue == 1;
  return n;
}

}  // namespace

// Returns a result even when a session fails: the figures so far, with the reason under "fault".
json PlayPlayer(const PlayerDraw& p, const std::string& contentRoot, const std::string& workDir) {
  json out;
  out["player"] = p.index;
  out["seed"] = p.seed;
  out["segment"] = p.segment;
  out["country"] = p.country;
  out["draw"] = {{"watch_ads", p.watchAds},
                 {"offer_chance", p.offerChance},
                 {"click_chance", p.clickChance},
                 {"skip_level_chance", p.skipLevelChance},
                 {"not_like_chance", p.notLikeChance},
                 {"fill_rate", p.fillRate},
                 {"quit_chance", p.quitChance},
                 {"levels", p.levels}};
  Tally t;
  const fs::path build = fs::path(contentRoot) / "settings" / "build.json";
  if (fs::exists(build)) {
    std::ifstream in(build);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Turns the build's name-to-token map round, since the records carry only tokens. If two names
    // shared a token, the later one would win.
    for (const auto& [name, token] : engine::BuildSettings::Parse(text, build.string()).eventTokens)
      t.tokenNames[token] = name;
  }
  // One folder for all sessions, so each begins with what the one before left.
  const std::string save = (fs::path(workDir) / "save").string();
  // Every session records the content's hash: taken once per content folder in this process, as the
  // folder stays as it was checked for the whole simulation.
  static std::map<std::string, std::string> contentHashes;
  // The static map has no lock, so calls within one process must not overlap.
  auto hash = contentHashes.find(contentRoot);
  if (hash == contentHashes.end()) hash = contentHashes.emplace(contentRoot, ContentHash(contentRoot)).first;
  int sessions = 0, scenes = 0, levelEnd = 0, giftOpens = 0;
  double playSeconds = 0.0, prevFill = 0.0;
  int prevCoins = 0;
  json coins = json::array();  // per player level: [earned, spent, balance]
  std::string fault;
  // A fault ends the player's life here; later sessions would build on a save that session left.
  for (std::size_t k = 0; k < p.sessions.size() && fault.empty(); ++k) {
    const PlayerDraw::Session& s = p.sessions[k];
    AutoplayOptions o;
    o.levels = s.levels;
    // Each session gets its own seed, yet a player can be repeated: seed 100 gives 100, 101, 102.
    o.seed = p.seed + k;
    o.saveDir = save;
    o.outputFolder = (fs::path(workDir) / ("session-" + std::to_string(k))).string();
    o.contentRoot = contentRoot;
    o.fillRate = p.fillRate;
    o.watchAds = p.watchAds;
    o.clickChance = p.clickChance;
    o.country = p.country;
    o.offerChance = p.offerChance;
    o.skipLevelChance = p.skipLevelChance;
    o.notLikeChance = p.notLikeChance;
    if (s.offlineLast > 0) o.offline = {{s.offlineFirst, s.offlineLast}};
    o.awaySeconds = s.awayHours * 3600.0;
    o.stopAtMissingScene = true;
    o.contentHash = hash->second;
    AutoplayReport r;
    try {
      r = Autoplay(o).Run();
    } catch (const std::exception& e) {
      // A run that throws is not counted and its records are not read, unlike one that returns a
      // report with a fault.
      fault = e.what();
      break;
    }
    ++sessions;
    scenes += r.scenesPlayed;
    levelEnd = r.playerLevelEnd;
    ReadRecord(fs::path(o.outputFolder) / "analytics.jsonl", t);
    // Must come after ReadRecord, which needs the offset without this session's own time.
    t.gameOffset += r.gameSeconds;
    playSeconds += r.gameSeconds;
    for (const LevelRow& row : r.rows) {
      while (static_cast<int>(coins.size()) <= row.playerLevel) coins.push_back(json::array({0, 0, prevCoins}));
      // Taken after the loop above, as push_back may move the elements. With 50 coins before and
      // two entries so far, a row at level 3 with 80 adds two entries of [0, 0, 50], then the last
      // becomes [30, 0, 80].
      json& at = coins[static_cast<std::size_t>(row.playerLevel)];
      // The net change between two rows, so coins earned and spent within one row cancel out.
      const int delta = row.coins - prevCoins;
      if (delta > 0) at[0] = at[0].get<int>() + delta;
      if (delta < 0) at[1] = at[1].get<int>() - delta;
      at[2] = row.coins;
      prevCoins = row.coins;
      // The gift's bar empties once the gift has been opened.
      giftOpens += row.fill + 1e-6 < prevFill;
      prevFill = row.fill;
    }
    if (!r.ok()) fault = r.fault;
    if (!r.stopped.empty()) break;  // the build list ends there: nothing further to play
    std::error_code ignored;
    // Only a session that went well is cleared away; after a fault its folder stays. The save lies
    // in a separate folder and is not touched.
    if (r.ok()) fs::remove_all(o.outputFolder, ignored);
  }
  out["sessions"] = sessions;
  // The level after the last session that returned a report, not a sum.
  out["levels"] = levelEnd;
  out["scenes"] = scenes;
  out["play_seconds"] = playSeconds;
  double total = 0.0;
  json byPlacement = json::object();
  for (const auto& [key, v] : t.revenue) {
    byPlacement[key] = v;
    total += v;
  }
  out["revenue"] = total;
  out["revenue_by_placement"] = byPlacement;
  // Indexing the map gives 0 for a format that was never displayed, so all three fields are
  // present.
  out["ads"] = {{"interstitial", t.ads["interstitial"]}, {"rewarded", t.ads["rewarded"]}, {"banner", t.ads["banner"]}};
  out["reminders_scheduled"] = t.reminders;
  out["bonus_taken"] = t.bonusTaken;
  out["gift_taken"] = t.giftTaken;
  out["gift_opens"] = giftOpens;
  out["shop_unlocks"] = ShopUnlocks(save);
  out["coins"] = coins;
  json milestones = json::object();
  // Each becomes [level, minute].
  for (const auto& [name, when] : t.milestones) milestones[name] = {when.first, when.second};
  out["milestones"] = milestones;
  if (!fault.empty()) out["fault"] = fault;
  return out;
}

}  // namespace app::sim
