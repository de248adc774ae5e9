#pragma once
// A session: one play of the game kept as a file of JSON lines, enough to play it again exactly.
// The first line says what played it (the program, a hash of the content folder, the seed, the
// host's settings, the save it began from); then come the inputs as they reached the game, by
// frame (see HostRecorder), the game's state digest whenever a scene ended, and an end line with the
// last digest. The README describes the lines.
//
//   SessionWriter rec("run/session.jsonl", hostOptions, "autoplay");  // before the host opens the save
//   GameHost host(hostOptions);
//   host.SetRecorder(&rec);
//   ... play ...
//   rec.Finish(host, "");  // the end line ("" or the fault that ended the play)
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/host/GameHost.h"

namespace app {

// A session file that cannot be read (the message names the file and the line) or written: a play
// that cannot start.
class SessionError : public HostError {
 public:
  explicit SessionError(const std::string& message) : HostError(message) {}
};

inline constexpr int kSessionFormat = 1;

// "fnv1a64:<16 hex digits>" over the folder's files, by relative path in byte order, path and
// bytes of each.
std::string ContentHash(const std::string& folder);

// A save's value, as the digest keeps it: ["int", 3], ["float", 0.5], ["string", "x"].
using SaveValues = std::map<std::string, nlohmann::json>;

// What the game's state is at a moment: compared at every scene end.
struct StateDigest {
  std::int64_t frame = 0;
  std::string scene;
  int playerLevel = 0;
  int coins = 0;
  SaveValues save;

  static StateDigest Take(GameHost& host);
  // The first difference from `recorded`, in words ("coins 120 recorded, 95 now"); empty when equal.
  std::string DifferenceFrom(const StateDigest& recorded) const;
  // The digest as a line's object; the save as changes from `before` ("save_set", "save_removed").
  nlohmann::ordered_json ToJson(const SaveValues& before) const;
  // The inverse of ToJson, applying the changes to `before`.
  static StateDigest FromJson(const nlohmann::json& j, const SaveValues& before);
};

// The running game's save, hashed as the session's header keeps it.
std::string CurrentSaveHash();

// The files a save is made of: the store (with a journal a crashed run may have left), the
// notification store and the calendar.
inline constexpr const char* kSaveFileNames[] = {GameHost::kPrefsFile,         "prefs.db-wal",
                                                 "prefs.db-journal",           "prefs.db-shm",
                                                 GameHost::kNotificationsFile, GameHost::kClockFile};

// The save files of a folder, as they are: embedded in the session (base64) so that the play
// starts from the same bytes. Empty for a fresh save (no store).
std::map<std::string, std::string> ReadSaveFiles(const std::string& saveDir);

class SessionWriter : public HostRecorder {
 public:
  // Takes the save's files now: make it before the host opens the save. The file at `path` is
  // started afresh when the host takes the recorder (SessionError when it cannot be written, thrown
  // from SetRecorder). `recordedBy`: "autoplay", "serve", "replay", a test's name.
  SessionWriter(std::string path, const HostOptions& host, std::string recordedBy);
  ~SessionWriter() override = default;
  SessionWriter(const SessionWriter&) = delete;
  SessionWriter& operator=(const SessionWriter&) = delete;

  void OnAttach(GameHost& host) override;
  void OnInput(const HostInput& input) override;
  void OnFrameEnd(GameHost& host, float dt) override;
  // The end line: the state now and, when the play failed, why. Nothing is written after it.
  void Finish(GameHost& host, const std::string& fault);
  // The session so far as a whole file, with an end line for now (the file goes on): a download.
  std::string Snapshot(GameHost& host);

  const std::string& path() const { return path_; }
  // The content folder's hash (ContentHash) when the caller knows it already: a caller that plays
  // many sessions on content that does not change hashes it once.
  void SetContentHash(std::string hash) { contentHash_ = std::move(hash); }

 private:
  void Begin(GameHost* host);
  void Write(const nlohmann::ordered_json& line);

  std::string path_;
  std::ofstream out_;
  HostOptions options_;
  std::string recordedBy_;
  std::string contentHash_;
  std::map<std::string, std::string> saveFiles_;
  bool begun_ = false;
  bool finished_ = false;
  float step_ = 0.f;
  std::string scene_;
  SaveValues lastSave_;
};

// A session read back.
struct Session {
  std::string path;
  nlohmann::json header;
  // Every line after the header, with its line number (from 1).
  struct Line {
    int number = 0;
    std::int64_t frame = 0;
    nlohmann::json json;
  };
  std::vector<Line> events;  // inputs and steps
  std::vector<StateDigest> digests;
  std::vector<int> digestLines;
  std::optional<StateDigest> end;
  std::string endFault;  // the fault the recorded play ended with
  int endLine = 0;

  std::string program() const;
  std::string content() const;
  HostOptions Host() const;
  std::map<std::string, std::string> SaveFiles() const;  // decoded
};

// Reads and checks a whole session; SessionError names the file and the line of the first fault
// (a line that is not JSON, a line without its fields, a file that ends before its end line).
Session ReadSession(const std::string& path);

// One input line in words, for messages: "frame 120: tap Canvas/Next".
std::string DescribeInput(const nlohmann::json& line);

}  // namespace app
