#include "app/autoplay/Autoplay.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/autoplay/BotSession.h"
#include "app/buildinfo/BuildInfo.h"
#include "app/replay/Replay.h"
#include "app/replay/Session.h"
#include "common/ActivityManager.h"
#include "common/SceneNames.h"
#include "common/ShopActivity.h"
#include "platform/prefs/PlayerPrefs.h"

namespace app {
namespace fs = std::filesystem;

namespace {

bool IsLevelScene(int buildIndex) {
  return buildIndex != SceneNames::BOOT_INDEX && buildIndex != SceneNames::AGE_INCREASE_INDEX &&
         buildIndex != SceneNames::FAMILY_INDEX;
}

int PlayerLevel() { return engine::PlayerPrefs::GetInt(ActivityManager::LEVEL_KEY, 0); }

bool AsAimed(const bot::SceneVisit& v) {
  if (v.aim == bot::Aim::Win) return v.outcome == bot::Outcome::Won;
  return v.outcome == bot::Outcome::Lost || (!v.canLose && v.outcome == bot::Outcome::Won);
}

// Full-screen ads displayed in the record (the simulator's notice, delivered in the frame of the show).
int CountAds(const engine::ServiceRecorder& recorder) {
  return static_cast<int>(recorder.Calls(engine::ServiceName::kMediation, "ad_displayed").size());
}

std::string RowLine(const LevelRow& r) {
  const nlohmann::ordered_json row = {{"player_level", r.playerLevel},
                                      {"slot", r.slot},
                                      {"scene", r.scene},
                                      {"aim", r.aim},
                                      {"outcome", r.outcome},
                                      {"as_aimed", r.asAimed},
                                      {"coins", r.coins},
                                      {"gift_fill", r.fill},
                                      {"ads_shown", r.adsShown},
                                      {"game_seconds", r.gameSeconds}};
  return row.dump();
}

nlohmann::ordered_json OfflineText(const std::vector<HostOptions::FrameSpan>& spans) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& s : spans) list.push_back(engine::Str(s.first, "-", s.last));
  return list;
}

// report.json: the run's figures, then its rows, taken one at a time from the rows file so that no
// run holds its whole report in memory.
bool WriteReport(const fs::path& file, const AutoplayReport& r, const AutoplayOptions& o, std::istream& rows) {
  nlohmann::ordered_json j;
  j["version"] = ProgramIdentity();  // the build that wrote the report
  j["ok"] = r.ok();
  j["options"] = {{"levels", o.levels},
                  {"seed", o.seed},
                  {"aim", bot::AimName(o.aim)},
                  {"only", o.only.value_or("")},
                  {"fill_rate", o.fillRate},
                  {"watch_ads", o.watchAds},
                  {"click_chance", o.clickChance},
                  {"country", o.country},
                  {"offer_chance", o.offerChance},
                  {"skip_level_chance", o.skipLevelChance},
                  {"not_like_chance", o.notLikeChance},
                  {"offline", OfflineText(o.offline)},
                  {"away_seconds", o.awaySeconds},
                  {"stop_at_missing", o.stopAtMissingScene}};
  if (!r.fault.empty()) j["fault"] = r.fault;
  if (!r.stopped.empty()) j["stopped"] = r.stopped;
  j["levels_counted"] = r.levelsCounted;
  j["player_level"] = {{"start", r.playerLevelStart}, {"end", r.playerLevelEnd}};
  j["coins"] = {{"start", r.coinsStart}, {"end", r.coinsEnd}};
  j["ads_shown"] = r.adsShown;
  j["analytics_calls"] = r.analyticsCalls;
  j["frames"] = r.frames;
  j["game_seconds"] = r.gameSeconds;
  j["real_seconds"] = r.realSeconds;
  j["wall_seconds"] = r.wallSeconds;
  j["game_seconds_per_wall_second"] = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0;
  std::string head = j.dump(2);
  head.resize(head.size() - 2);  // the closing "\n}": the rows go on
  std::ofstream out(file, std::ios::trunc);
  out << head << ",\n  \"levels\": [";
  std::string line;
  bool first = true;
  while (std::getline(rows, line)) {
    // Each row as the rest of the report is laid out, indented to its place in the list.
    std::string row = nlohmann::ordered_json::parse(line).dump(2);
    for (std::size_t at = row.find('\n'); at != std::string::npos; at = row.find('\n', at + 1))
      row.insert(at + 1, "    ");
    out << (first ? "\n    " : ",\n    ") << row;
    first = false;
  }
  out << (first ? "]\n}\n" : "\n  ]\n}\n");
  return static_cast<bool>(out);
}

}  // namespace

Autoplay::Autoplay(AutoplayOptions options) : options_(std::move(options)) {}

AutoplayReport Autoplay::Run(const std::function<void(const LevelRow&)>& onRow,
                             const std::function<void(const AutoplayProgress&)>& onProgress) {
  const auto wallStart = std::chrono::steady_clock::now();
  HostOptions ho;
  ho.contentRoot = options_.contentRoot;
  ho.saveDir = options_.saveDir;
  ho.outputFolder = options_.outputFolder;
  ho.seed = options_.seed;
  ho.fillRate = options_.fillRate;
  ho.watchChance = options_.watchAds;
  ho.clickChance = options_.clickChance;
  ho.country = options_.country;
  ho.offline = options_.offline;
  ho.awaySeconds = options_.awaySeconds;
  ho.command = "autoplay";
  bot::BotOptions bo;
  bo.aim = options_.aim;
  bo.seed = options_.seed;
  bo.acceptOffers = options_.offerChance;
  bo.skipLevelChance = options_.skipLevelChance;
  bo.notLikeChance = options_.notLikeChance;
  // The session is recorded from before the save opens; without a file asked for it is kept only
  // when the run fails.
  const bool writes = !options_.outputFolder.empty();
  std::optional<SessionWriter> recording;
  const std::string sessionFile = !options_.recordFile.empty() ? options_.recordFile
                                  : writes ? (fs::path(options_.outputFolder) / kDashcamSessionFile).string()
                                           : std::string();
  if (!sessionFile.empty()) {
    recording.emplace(sessionFile, ho, "autoplay");
    if (!options_.contentHash.empty()) recording->SetContentHash(options_.contentHash);
  }
  BotSession session(ho, bo);
  GameHost& host = session.host();
  if (recording) host.SetRecorder(&*recording);
  bot::Bot& player = session.bot();

  AutoplayReport report;
  const fs::path rowsPath = fs::path(options_.outputFolder) / kRowsFile;
  std::fstream rowsFile;
  if (writes) {
    rowsFile.open(rowsPath, std::ios::in | std::ios::out | std::ios::trunc);
    if (!rowsFile) report.fault = "cannot write " + rowsPath.string();
  }
  report.playerLevelStart = PlayerLevel();
  report.coinsStart = engine::PlayerPrefs::GetInt(ShopActivity::COINS_KEY, 0);
  engine::ServiceRecorder& recorder = host.services().recorder();
  // The record is in analytics.jsonl; memory keeps only the current scene's part, so a long run
  // stays flat.
  int adsBefore = 0;
  std::int64_t callsBefore = 0;
  auto forgetRecord = [&] {
    adsBefore += CountAds(recorder);
    callsBefore += static_cast<std::int64_t>(recorder.calls().size());
    recorder.Clear();
  };

  const bool only = options_.only.has_value();
  // Nothing is played without somewhere to write its rows.
  if (report.fault.empty() && (only ? !host.LoadScene(*options_.only) : !host.LoadScene(SceneNames::BOOT_INDEX)))
    report.fault = only ? "the build list has no scene '" + *options_.only + "'"
                        : "the build list has no boot scene (build index 0)";

  // The player level when the scene being played began.
  int visitLevel = report.playerLevelStart;
  int lastLevel = report.playerLevelStart;
  bool onlyDone = false;
  int replays = 0;
  std::string lastRowScene;
  int lastRowLevel = 0;
  std::chrono::steady_clock::time_point lastProgress{};  // the first frame shows the bar at once
  // A save that cannot be written (a full disk) ends the run: playing on would lose what is played.
  auto save = [&] {
    try {
      host.Save();
    } catch (const HostError& e) {
      if (report.fault.empty())
        report.fault = engine::Str("scene '", host.activeSceneName(), "', frame ", host.frame(), ": ", e.what());
    }
  };

  auto endLevel = [&](const bot::SceneVisit& v) {
    if (!IsLevelScene(v.buildIndex)) return;
    LevelRow row;
    row.playerLevel = visitLevel;
    row.slot = visitLevel % SceneNames::SLOTS_PER_ROUND;
    row.scene = v.scene;
    row.aim = bot::AimName(v.aim);
    row.outcome = v.outcome == bot::Outcome::None ? "left" : bot::OutcomeName(v.outcome);
    row.asAimed = AsAimed(v);
    row.coins = engine::PlayerPrefs::GetInt(ShopActivity::COINS_KEY, 0);
    row.fill = engine::PlayerPrefs::GetFloat(ShopActivity::FILL_KEY, 0.f);
    row.adsShown = CountAds(recorder);
    row.gameSeconds = host.gameTime() - v.startGameTime;
    // The same level again and again without the life going on (a bot that keeps losing as it
    // aims) would never end the run.
    const bool again = report.scenesPlayed > 0 && lastRowScene == row.scene && lastRowLevel == row.playerLevel;
    replays = again ? replays + 1 : 0;
    lastRowScene = row.scene;
    lastRowLevel = row.playerLevel;
    ++report.scenesPlayed;
    if (writes) rowsFile << RowLine(row) << '\n';
    if (options_.keepRows) report.rows.push_back(row);
    if (onRow) onRow(row);
    if (replays >= kMaxReplays && report.fault.empty())
      report.fault = engine::Str("scene '", v.scene, "', frame ", host.frame(), ": the level was played ", replays + 1,
                                 " times in a row without the life going on");
    if (!row.asAimed && report.fault.empty())
      report.fault = engine::Str("scene '", v.scene, "', frame ", host.frame(), ": the level ended ", row.outcome,
                                 " (aim ", row.aim, ")");
  };

  while (report.fault.empty() && report.stopped.empty() && !onlyDone) {
    const std::optional<SessionFault> fault = session.Step();
    const int level = PlayerLevel();
    const bool enough = !only && report.levelsCounted + (level - lastLevel) >= options_.levels;
    // The press that counts the last level wanted may ask for a level the build list lacks: the run
    // has what it wanted, and the next run will meet the gap.
    if (fault && !(enough && !fault->missingScene.empty())) {
      if (!fault->missingScene.empty() && options_.stopAtMissingScene)
        report.stopped = fault->text;
      else
        report.fault = fault->text;
    }

    if (auto ended = player.TakeEndedVisit()) {
      // The save's calendar with each scene, so that a run killed midway goes on from near there.
      save();
      endLevel(*ended);
      if (only) onlyDone = true;
      visitLevel = PlayerLevel();
      forgetRecord();
    }
    // --only with the aim lose: the failed screen is the end.
    if (only && player.visit().aim == bot::Aim::Lose && player.visit().outcome == bot::Outcome::Lost && !onlyDone) {
      endLevel(player.visit());
      onlyDone = true;
    }

    if (level > lastLevel) {
      report.levelsCounted += level - lastLevel;
      lastLevel = level;
      if (!only && report.levelsCounted >= options_.levels) break;
    }
    if (onProgress) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastProgress > std::chrono::milliseconds(100)) {
        lastProgress = now;
        onProgress({report.levelsCounted, options_.levels, host.activeSceneName(), host.gameTime(), host.frame()});
      }
    }
  }

  save();
  report.playerLevelEnd = PlayerLevel();
  report.coinsEnd = engine::PlayerPrefs::GetInt(ShopActivity::COINS_KEY, 0);
  forgetRecord();
  report.adsShown = adsBefore;
  report.analyticsCalls = callsBefore;
  report.frames = host.frame();
  report.gameSeconds = host.gameTime();
  report.realSeconds = host.realTime();
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (recording) {
    recording->Finish(host, report.fault);
    if (!report.ok() && writes)
      KeepDashcam(options_.outputFolder, recording->path(), host.LogTail(GameHost::kLogFramesKept));
    if (options_.recordFile.empty()) {
      std::error_code ignored;
      fs::remove(sessionFile, ignored);
    }
  }
  if (writes) {
    const fs::path file = fs::path(options_.outputFolder) / kReportFile;
    rowsFile.flush();
    if (!rowsFile && report.fault.empty()) report.fault = "cannot write " + rowsPath.string();
    rowsFile.clear();
    rowsFile.seekg(0);
    if (WriteReport(file, report, options_, rowsFile)) {
      rowsFile.close();
      std::error_code ignored;
      fs::remove(rowsPath, ignored);
    } else if (report.fault.empty()) {
      report.fault = "cannot write " + file.string();
    }
  }
  return report;
}

}  // namespace app
