#pragma once
// WebGame: the one game of a `lifegame serve` process, run on a thread of its own at 60 frames a
// second of game time (the engine and the game's hubs are process-wide, so a process holds one game).
// Browser tabs connect to it: each gets a stream of messages (a full view first, then per frame what
// changed: world shapes, UI elements, the camera, new analytics calls, the save when it changed, the
// ad on screen, the host's state) and sends commands (pointer, taps, scene jumps, host controls).
//
// Tabs: the newest tab takes control and the tab that had it gets a notice and goes on watching; a
// watching tab's commands are refused until it takes control back. When the controlling tab goes
// away, a held pointer is released and the newest remaining tab takes control.
//
// Commands are checked on the caller's thread and carried out on the game thread between frames,
// so the engine is only ever touched by that thread.
//
// The play mode: the game can be paused, stepped a frame or a fixed step at a time, run at a time
// scale and its scene restarted; a selected object is sent to its tabs with every reflected field
// (Inspector.h), which a tab may set, and the colliders while a tab asks for them.
#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/host/GameHost.h"
#include "app/web/SceneView.h"

namespace web {

struct WebGameOptions {
  app::HostOptions host;
  // Played right after the boot scene has set up the run (empty: the game goes where the save says).
  std::string startScene;
  // Real time per frame; zero runs frames back to back (tests).
  std::chrono::microseconds framePace{16667};
  // Hears every input of the game from its first (a session being recorded); null: none.
  app::HostRecorder* recorder = nullptr;
  // The session so far as a file to download (on the game thread); null: not recorded.
  std::function<std::string(app::GameHost&)> sessionSnapshot;
};

// The answer to a command: an HTTP status and one line for the person or the test.
struct CommandResult {
  int status = 200;
  std::string message = "ok";
};

class WebGame {
 public:
  // Messages waiting for a tab beyond this are dropped and the tab gets a full view instead.
  static constexpr std::size_t kMaxQueuedMessages = 240;
  // Every call of the session is kept for a new tab, up to this many (the record file has them all).
  static constexpr std::size_t kAnalyticsKept = 100000;
  static constexpr int kMaxTabs = 8;
  static constexpr std::size_t kMaxTextInput = 256;
  // The save is looked at this often (frames); it changes rarely.
  static constexpr int kPrefsEvery = 6;
  // The scene tree is looked at this often (publishes): it is the largest part of the play mode.
  static constexpr int kTreeEvery = 10;
  // The play mode's time scale, and the highest player level a scene can be played as.
  static constexpr double kMinTimeScale = 0.25;
  static constexpr double kMaxTimeScale = 4.0;
  static constexpr int kMaxLevel = 100000;

  explicit WebGame(WebGameOptions options);  // throws app::HostError
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  void Start();
  void Stop();

  // A new tab: it takes control. Empty when kMaxTabs tabs are connected.
  std::optional<std::string> Connect();
  void Disconnect(const std::string& tab);
  // The tab's next message (an event-stream chunk), waiting up to `wait`; "" on time-out; none when
  // the tab is unknown or the game stops.
  std::optional<std::string> NextMessage(const std::string& tab, std::chrono::milliseconds wait);

  // A command from a tab, as sent by the page (see web/player.js). Waits for the game thread.
  CommandResult Command(const nlohmann::json& body);

  // The session recorded so far, for "Download this session"; none when the game is not recorded.
  std::optional<std::string> SessionSnapshot();

  // For tests and the command line.
  std::int64_t frame() const { return frame_.load(); }
  // The host, for the command line once the game has stopped.
  app::GameHost& host() { return *host_; }
  std::optional<std::string> controller() const;

 private:
  using Action = std::function<CommandResult(app::GameHost&)>;
  struct Tab {
    // Frames and full views: dropped and replaced by a full view when the tab falls behind.
    std::deque<std::shared_ptr<const std::string>> queue;
    // Whether the tab plays, apart from the queue so that no full view or overflow drops it; only
    // the latest counts. Sent before the queue.
    std::optional<std::string> control;
    bool needsFull = true;
    std::uint64_t order = 0;
  };
  struct PointerEvent {
    bool down = false;
    bool changesPress = false;
    engine::Vector2 at{0, 0};
  };

  void Loop();
  // Runs the game's next frame (or its next fixed step), unless the play mode holds it.
  void Frame();
  // The play mode: pause, step, time scale, restart; the inspector's selection and edits; colliders.
  CommandResult PlayModeCommand(const std::string& type, const nlohmann::json& body);
  // The play mode's part of a frame message (what changed) and of a full view (all of it).
  void PublishPlayMode(std::string& message);
  std::string PlayModeFull() const;
  void RunCommands();
  void ApplyPointer();
  CommandResult PointerCommand(const nlohmann::json& body);  // checked here, queued on the game thread
  void ReleasePointer();                                     // a finger held on a tab that closed comes off the screen
  void Publish();
  std::string FullMessage() const;
  std::string ControlMessage(const std::string& tab) const;         // caller holds mutex_
  void Send(Tab& tab, std::shared_ptr<const std::string> message);  // caller holds mutex_
  CommandResult RunOnGame(Action action);
  void HandOverControl();  // caller holds mutex_

  WebGameOptions options_;
  std::unique_ptr<app::GameHost> host_;

  // Game thread only.
  SceneView view_;
  std::string prefsJson_ = "[]";
  std::string levelsJson_ = "[]";  // each scene's default level to play it as, by build index
  std::string adJson_ = "null";
  std::string hostJson_;
  std::size_t faultsSent_ = 0;
  std::deque<std::string> analytics_;  // the latest calls, as JSON lines
  std::deque<PointerEvent> pointer_;
  bool pressed_ = false;
  bool startSceneAsked_ = false;
  bool broken_ = false;
  // The play mode (game thread): a paused game runs only the frames and fixed steps asked for.
  bool paused_ = false;
  int stepsAsked_ = 0;
  bool fixedStepAsked_ = false;
  double timeScale_ = 1.0;
  std::string selected_;  // the inspected object's id; "" for none
  bool showColliders_ = false;
  std::string playJson_;
  std::string treeJson_ = "[]";
  std::string inspectJson_ = "null";
  std::string collidersJson_ = "[]";
  int publishes_ = 0;
  std::string scenesJson_;
  std::string looksJson_ = "{}";  // content/web/looks.json
  std::string hintsJson_ = "{}";  // content/web/hints.json

  mutable std::mutex mutex_;  // tabs, controller, commands, the full view
  std::condition_variable changed_;
  std::map<std::string, Tab> tabs_;
  std::string controller_;
  std::uint64_t nextTab_ = 1;
  struct Pending {
    Action action;
    std::shared_ptr<std::promise<CommandResult>> done;
  };
  std::vector<Pending> commands_;
  std::atomic<std::int64_t> frame_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace web
