#pragma once
// Actions: what a person's finger does: the pointer pressed, moved and released at screen positions
// (origin bottom left, 1080 x 1920), taps, and a tap on a UI button, which reaches the button only
// when a person could tap it (Button::Click checks it is active, interactable and not under a closed
// canvas group). Pointer changes take effect in the next frame, as a touch does.
#include <cstdint>
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace bot {

// Where the finger's actions go. Without one they go straight to the running engine and its UI; a host
// that keeps a record of every input puts itself in between (BotSession hands the bot its GameHost).
class Device {
 public:
  virtual ~Device() = default;
  virtual void SetPointer(bool held, engine::Vector2 screen) = 0;
  virtual bool Click(engine::Button& button) = 0;
  virtual bool Click(engine::Toggle& toggle) = 0;
  virtual bool Type(engine::InputField& field, std::string text) = 0;
};

class Actions {
 public:
  static constexpr engine::Vector2 kScreenCentre{540.f, 960.f};

  // Presses the pointer (a finger touches the screen).
  void PointerDown(engine::Vector2 screen);
  // Moves a pressed pointer (a drag); moves the hover position when not pressed.
  void PointerMove(engine::Vector2 screen);
  void PointerUp();
  // A tap: pressed for one frame, released in the next.
  void Tap(engine::Vector2 screen = kScreenCentre);

  bool Click(engine::Button& button);
  bool Click(engine::Toggle& toggle);
  // Types a whole text into a field and finishes the edit.
  bool Type(engine::InputField& field, std::string text);

  bool pointerHeld() const { return held_; }
  engine::Vector2 pointerPosition() const { return position_; }
  std::int64_t taps() const { return taps_; }

  // Called by the bot before each frame: a tap's release comes one frame after its press.
  void BeforeFrame();

  // Null: straight to the engine.
  void SetDevice(Device* device) { device_ = device; }

 private:
  void Apply();

  bool held_ = false;
  bool releaseNextFrame_ = false;
  engine::Vector2 position_ = kScreenCentre;
  std::int64_t taps_ = 0;
  Device* device_ = nullptr;
};

}  // namespace bot
