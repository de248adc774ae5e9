#pragma once
// Autoplay: one headless run of the game with the bot at the controls. Boots from build index 0 with
// the save (or loads one scene straight away with `only`), lets the bot play until `levels` levels
// have been counted (a level counts when the age screen's next button advances the player level),
// and keeps a row per level scene played. The run's files (analytics.jsonl, log.txt, report.json)
// go to the output folder.
//
// A run stops with a fault, never hangs: a game or content error in the log, a policy that does not
// see what it needs, a scene that has not ended within the bot's time limit, a level that did not
// end as the aim wanted, a build index the game asks for that the build list lacks, a write of the
// save that failed (a full disk: the save keeps what the last good write left).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "app/host/GameHost.h"

namespace app {

struct AutoplayOptions {
  int levels = 1;
  std::uint64_t seed = 1;
  std::string saveDir = "save";
  std::string outputFolder = "run";
  std::string contentRoot = "content";
  double fillRate = 1.0;
  // Per full-screen ad: the chance that the player watches it to its end (else closes it early).
  double watchAds = 0.0;
  // Per rewarded ad: the chance of a click on it while it shows.
  double clickChance = 0.0;
  std::string country = "US";
  std::optional<std::string> only;  // play this scene once, straight away
  bot::Aim aim = bot::Aim::Win;
  double offerChance = 0.5;
  // The choices a player takes now and then: skipping a lost level through its ad, and disliking a
  // life choice (its ad, and the level again). Here 0, so that a caller's run is the bot's plain
  // path unless it asks; the command line's defaults are kDefault*.
  double skipLevelChance = 0.0;
  double notLikeChance = 0.0;
  static constexpr double kDefaultClickChance = 0.1;
  static constexpr double kDefaultSkipLevelChance = 0.25;
  static constexpr double kDefaultNotLikeChance = 0.1;
  // Frames during which the device is offline.
  std::vector<HostOptions::FrameSpan> offline;
  // Seconds the save's calendar moves on before the run: the time away since the last session.
  double awaySeconds = 0.0;
  // A build index the game asks for that the build list lacks ends the run cleanly (the run then
  // played what the build list holds) instead of as a fault.
  bool stopAtMissingScene = false;
  // Keep every row in the report as well as in report.json. The command line keeps none (it prints
  // them as they come), so that a run of any length stays flat in memory.
  bool keepRows = true;
  // The session file of the run (every input, see src/app/replay/Session.h). Empty: the run records
  // to the output folder anyway and keeps it only as the dashcam of a failed run.
  std::string recordFile;
  // The content folder's hash for the session file, when the caller has it (ContentHash); empty:
  // the run hashes the folder itself.
  std::string contentHash;
};

struct LevelRow {
  int playerLevel = 0;
  int slot = 0;
  std::string scene;
  std::string aim;
  std::string outcome;  // won, lost, or left (the scene was left without an end screen)
  bool asAimed = false;
  int coins = 0;      // the balance when the level was left
  double fill = 0.0;  // the gift progress then
  int adsShown = 0;   // full-screen ads displayed during the level
  double gameSeconds = 0.0;
};

struct AutoplayProgress {
  int levelsCounted = 0;
  int levelsWanted = 0;
  std::string scene;
  double gameSeconds = 0.0;
  std::int64_t frame = 0;
};

struct AutoplayReport {
  std::vector<LevelRow> rows;  // empty unless the options keep rows
  int scenesPlayed = 0;        // level scenes played (one row each, retries and bonus levels included)
  int levelsCounted = 0;
  int playerLevelStart = 0;
  int playerLevelEnd = 0;
  int coinsStart = 0;
  int coinsEnd = 0;
  int adsShown = 0;
  std::int64_t frames = 0;
  std::int64_t analyticsCalls = 0;
  double gameSeconds = 0.0;
  double realSeconds = 0.0;  // unscaled game clock (the announcer and ads freeze game time)
  double wallSeconds = 0.0;  // what the run took on this machine
  std::string fault;         // "scene 'x', frame 12: ..." when the run failed
  std::string stopped;       // why the run ended early without a fault (a missing scene)

  bool ok() const { return fault.empty(); }
  int ExitCode() const { return ok() ? 0 : 1; }
};

class Autoplay {
 public:
  static constexpr const char* kReportFile = "report.json";
  // The rows of the run so far, a JSON object a line; report.json takes them over when the run ends.
  static constexpr const char* kRowsFile = "report.rows.jsonl";
  // Plays of one level in a row (retries) after which the run is a fault rather than a loop.
  static constexpr int kMaxReplays = 9;
  // The session a run records when none is asked for, removed when the run ends well.
  static constexpr const char* kDashcamSessionFile = "session.part.jsonl";

  explicit Autoplay(AutoplayOptions options);

  // Plays the run. `onRow` hears each level as it ends, `onProgress` a few times a second of wall
  // time. A run that cannot start (bad save, unwritable output folder, broken content) throws
  // HostError before anything is written to the save.
  AutoplayReport Run(const std::function<void(const LevelRow&)>& onRow = {},
                     const std::function<void(const AutoplayProgress&)>& onProgress = {});

  const AutoplayOptions& options() const { return options_; }

 private:
  AutoplayOptions options_;
};

}  // namespace app
