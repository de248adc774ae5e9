#pragma once
// Replay: plays a session headless, without the bot: every input goes to the game at the frame it
// was recorded at, and at every scene end (and at the end) the game's state digest is compared with
// the recorded one. The first difference stops the play with one line: the frame, the scene, what
// differs and the last inputs before it. The output folder gets what autoplay writes
// (analytics.jsonl, log.txt, report.json), the replay's own session.jsonl and the save it played on
// (save/, unless another folder is named); a failing replay keeps its dashcam in dashcam/.
#include <cstdint>
#include <string>

namespace app {

struct ReplayOptions {
  std::string sessionFile;
  std::string outputFolder = "replay";
  std::string contentRoot = "content";
  // The save the replay plays on. Empty: <out>/save. A folder given must be empty or hold the
  // session's own start save: nothing else is overwritten.
  std::string saveDir;
  bool force = false;   // play a session of another program or content anyway
  bool update = false;  // play it whole and write the session again with this build's digests
  bool check = true;    // false: play every input whatever the state (diff uses this)
};

struct ReplayResult {
  bool refused = false;  // not played (bad session, other build without --force, a save in the way)
  std::string message;   // the refusal, or the one line of the first difference
  std::string note;      // a warning that did not stop the play (--force on another build)
  std::int64_t frames = 0;
  int digestsChecked = 0;
  bool updated = false;
  bool ok() const { return !refused && message.empty(); }
  int ExitCode() const { return ok() ? 0 : 1; }
};

ReplayResult RunReplay(const ReplayOptions& options);

// The dashcam of a failed play: the session up to the fault and the last frames of the log, in
// <out>/dashcam/. Returns the folder.
std::string KeepDashcam(const std::string& outputFolder, const std::string& sessionFile, const std::string& logTail);

}  // namespace app
