#pragma once
// GameHost: runs the game without a phone. It owns the engine (a save folder's preference store, a
// seed, a fixed frame time), the content (build list, localization tables, build settings), the
// outside services as the player's device would answer them (ad fill, watching or closing ads,
// the network, the country) and the run's files (analytics.jsonl, log.txt). It knows nothing of who
// plays: autoplay puts the bot in front of it, the browser player a person, a test its own steps.
//
//   app::HostOptions o;
//   o.saveDir = "save"; o.outputFolder = "run"; o.seed = 7;
//   app::GameHost host(o);   // throws HostError with one clear line
//   host.LoadScene(0);
//   while (...) host.Tick();
//
// Every error line of the engine's log is a fault of the game or its content: the host keeps each one
// with the frame and the scene it happened in.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/host/HostRecorder.h"
#include "platform/core/Core.h"
#include "platform/services/ServiceHost.h"

namespace engine {
class SaveStore;
class Button;
class InputField;
class Toggle;
}  // namespace engine

namespace app {

class SaveLock;

// A two-letter country code in capitals ("US"), as the ad revenue table is keyed.
bool IsCountryCode(const std::string& code);

// A run that cannot start: a save that is not a store, an output folder that cannot be written,
// content that does not load. The message is one line naming the file and what is wrong.
class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// The remote configuration the progression SDK "received" for this build, if the content has one:
// settings/remote_config.json, {"level_ads": "5", ...} (text values, as the SDK hands them over).
// Throws HostError naming the file and the entry when it is not such an object.
std::map<std::string, std::string> ReadRemoteConfig(const std::string& contentRoot);

struct HostOptions {
  std::string contentRoot = "content";
  // The save: prefs.db (the preference store, the calendar among its own values) and
  // notifications.json in this folder; a clock.json that an older save kept moves into the store.
  // Empty: an in-memory store and nothing kept. The host holds the folder's SaveLock while it
  // lives: a second process on the same save is refused.
  std::string saveDir;
  // What the host runs for ("autoplay", "serve"), named to a process refused the same save.
  std::string command = "game";
  // Hears each write of the save that failed (also those of closing, which cannot throw), with the
  // line that says why; the save keeps what the last good write left.
  std::function<void(const std::string&)> onSaveFault;
  // analytics.jsonl and log.txt go here. Empty: the record stays in memory and the log is not kept.
  std::string outputFolder;
  std::uint64_t seed = 1;
  float frameSeconds = 1.f / 60.f;
  // What the device and the ad network do.
  double fillRate = 1.0;
  bool watchAds = false;
  std::string country = "US";
  bool online = true;
  // Per full-screen ad, the chance that the player watches it to its end (else closes it early) and,
  // per rewarded ad, the chance of a click on it. Unset: watchAds decides every ad and nothing is
  // clicked, as the ad network's own default does.
  std::optional<double> watchChance;
  double clickChance = 0.0;
  // Frames (inclusive, counted from the host's first frame) during which the device is offline.
  struct FrameSpan {
    std::int64_t first = 0;
    std::int64_t last = 0;
  };
  std::vector<FrameSpan> offline;
  // Seconds the save's calendar moves on before the game starts: the time a player spends away
  // between two sessions.
  double awaySeconds = 0.0;
  // The engine's log on standard error too (a person watching); autoplay keeps it in log.txt only.
  bool logToStderr = false;
};

// An error line of the engine's log, with where it happened.
struct HostFault {
  std::int64_t frame = 0;
  std::string scene;
  std::string text;
  // "scene 'x', frame 12: text"
  std::string Describe() const;
};

class GameHost {
 public:
  static constexpr const char* kPrefsFile = "prefs.db";
  static constexpr const char* kNotificationsFile = "notifications.json";
  static constexpr const char* kClockFile = "clock.json";  // where older saves kept the calendar
  // The calendar in the store: the device's time at the last commit, in Unix seconds.
  static constexpr const char* kCalendarKey = "calendar_unix_seconds";
  static constexpr const char* kLogFile = "log.txt";
  // The calendar of a fresh save: every fresh run starts on the same day.
  static constexpr std::int64_t kFreshSaveUnixSeconds = 1767610800;  // 2026-01-05 11:00 UTC

  explicit GameHost(HostOptions options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  const HostOptions& options() const { return options_; }
  engine::Engine& engine() { return *engine_; }
  engine::ServiceHost& services() { return *services_; }

  // Asks for a scene; it loads at the end of the next frame. False (and nothing asked) when the build
  // list has no such scene.
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);

  // One frame of the fixed frame time (or of `dt` real seconds: a replay of a session that had other steps).
  void Tick();
  void Tick(float dt);
  std::int64_t frame() const;
  double gameTime() const;  // game seconds (stops while the time scale is 0)
  double realTime() const;  // unscaled seconds

  // The device, changed while the game runs.
  void SetOnline(bool online);
  void SetWatchAds(bool watch);
  bool watchAds() const { return watchChance_ >= 1.0; }
  // Per ad: the chance of watching it to its end and of clicking a rewarded one (see HostOptions).
  void SetViewChances(double watch, double click);
  // The chance that an ad load fills, 0..1, for the loads from now on.
  void SetFillRate(double fillRate);
  double fillRate() const { return fillRate_; }

  // The error lines of the log so far, oldest first (lines may come from any thread).
  std::size_t faultCount() const { return faultCount_.load(); }
  std::vector<HostFault> faults() const;
  // The name of the active scene ("" before the first load).
  std::string activeSceneName() const;

  // Writes what the game changed since the last commit now, the calendar with it (every frame's end
  // does so too, and the host's close writes the calendar in any case); nothing is written when the
  // game changed nothing. Throws HostError naming the file when the write fails (a full disk); the
  // file keeps what the last good write left, and the values stay in memory for the next try.
  void Save();

  // The player's inputs. Whoever plays hands them to the game here, so that a recorder hears every
  // one: the pointer (it takes effect in the next frame), a tap on a button or a toggle, a text typed
  // into a field (each returns whether the element took it), an ad held on screen finished.
  void SetPointer(bool held, engine::Vector2 screen);
  bool Click(engine::Button& button);
  bool Click(engine::Toggle& toggle);
  bool Type(engine::InputField& field, std::string text);
  bool FinishAd(bool watchedToEnd);
  // Decides every full-screen ad from now on (SetWatchAds is one such policy); each decision is
  // recorded. `name` says what kind of policy it is in the record.
  void SetAdPolicy(engine::AdViewPolicy policy, std::string name = "custom");

  // Hears every input and frame from now on (null: none). The recorder outlives its use.
  void SetRecorder(HostRecorder* recorder) {
    recorder_ = recorder;
    if (recorder_) recorder_->OnAttach(*this);
  }
  HostRecorder* recorder() const { return recorder_; }
  // The last `frames` frames of log.txt (fewer when the run is shorter); empty without a log file.
  std::string LogTail(int frames) const;
  static constexpr int kLogFramesKept = 300;

 private:
  // A write of the save failed: tells onSaveFault.
  void SaveFailed(const std::string& message) const;
  void FlushLog();
  bool OfflineAt(std::int64_t frame) const;
  void Heard(HostInput input);

  HostOptions options_;
  double watchChance_ = 0.0;
  double clickChance_ = 0.0;
  std::uint64_t viewRandom_ = 0;  // the viewer's own generator: the network's draws stay as they were
  bool scheduledOffline_ = false;
  double fillRate_ = 1.0;
  std::string revenueTable_;
  // Declared before the engine, so that it is let go only after the engine's last commit.
  std::unique_ptr<SaveLock> lock_;
  std::unique_ptr<engine::Engine> engine_;
  engine::SaveStore* save_ = nullptr;  // the engine's
  engine::ServiceHost* services_ = nullptr;
  std::vector<HostFault> faults_;
  std::atomic<std::size_t> faultCount_{0};
  // A log sink removed with its owner, also when the constructor throws after adding it.
  struct Sink {
    int id = 0;
    bool quietsStderr = false;  // the engine's log was taken off standard error with this sink
    Sink() = default;
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink();
  };
  // log.txt: the lines of the frame, written at its end.
  struct LogFile {
    struct Close {
      void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Close> file;
    std::mutex mutex;
    std::string pending;
  };
  LogFile log_;
  HostRecorder* recorder_ = nullptr;
  // Where each of the last frames began in log.txt, oldest first.
  std::deque<long> logFrameStarts_;
  long logBytes_ = 0;
  Sink faultSink_;
  Sink fileSink_;
};

}  // namespace app
