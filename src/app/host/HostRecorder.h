#pragma once
// HostRecorder: hears every input as GameHost hands it to the game (the pointer, taps on UI elements,
// typed text, scene jumps, the device's network and the ad network's fill, every decision on a
// full-screen ad) and every frame as it ends. Whoever plays, the bot, the browser player or a test,
// plays through the host, so one recorder sees them all the same way (src/app/replay/ keeps them
// as a session file).
#include <cstdint>
#include <string>

#include "platform/math/Math.h"

namespace engine {
class GameObject;
}

namespace app {

class GameHost;

struct HostInput {
  enum class Kind {
    Pointer,     // held, at
    Click,       // path (a Button or a Toggle); ok: whether it took the tap
    Type,        // path (an InputField), text; ok
    LoadScene,   // index (build index), text (its name); ok: whether the build list has it
    Online,      // flag
    FillRate,    // value
    AdPolicy,    // the host decides full-screen ads from now on (text: "watch", "close" or "custom")
    AdDecision,  // made inside the frame: text (placement), format, outcome, flag (clicked)
    AdFinish,    // an ad held on screen finished: flag (watched to the end); ok
    Save,        // the save written now
  };
  explicit HostInput(Kind k = Kind::Pointer) : kind(k) {}
  Kind kind;
  // Frames run when the input reached the game: it takes effect in the next frame. An ad decision is
  // made inside a frame and carries that frame.
  std::int64_t frame = 0;
  bool held = false;
  engine::Vector2 at{0, 0};
  std::string path;  // the element tapped or typed into (ElementPath)
  std::string text;
  int index = -1;
  bool flag = false;
  bool ok = true;
  double value = 0.0;
  int format = 0;   // engine::AdFormat
  int outcome = 0;  // engine::AdViewOutcome
};

// Where an object sits among the loaded scenes, by names from its root: "Canvas/Window/Next"; a name
// its siblings share gets its place among them ("Item#2" is the third "Item"). The same play of the
// same content gives the same paths.
std::string ElementPath(const engine::GameObject& object);
// The object at a path, or null.
engine::GameObject* FindElement(const std::string& path);

class HostRecorder {
 public:
  virtual ~HostRecorder() = default;
  // When the host takes the recorder, before any input of it.
  virtual void OnAttach(GameHost& host) { (void)host; }
  virtual void OnInput(const HostInput& input) = 0;
  // After every frame, with the frame's real time step.
  virtual void OnFrameEnd(GameHost& host, float dt) = 0;
};

}  // namespace app
