/*
 * Keeps the finger's state and sends all of it on at every change, to the device if one is set,
 * else to the running engine. A tap is a press now and a flag that makes the next BeforeFrame let
 * go, so the frame in between sees the pointer held.
 */
#include "app/bot/Actions.h"

namespace bot {

void Actions::Apply() {
  if (device_)
    device_->SetPointer(held_, position_);
  else
    engine::Engine::Current().SetPointer(held_, position_);
}

void Actions::PointerDown(engine::Vector2 screen) {
  // Drops a release still due from an earlier tap, which would otherwise end this press at the
  // next BeforeFrame.
  releaseNextFrame_ = false;
  position_ = screen;
  held_ = true;
  Apply();
}

void Actions::PointerMove(engine::Vector2 screen) {
  position_ = screen;
  Apply();
}

void Actions::PointerUp() {
  releaseNextFrame_ = false;
  held_ = false;
  Apply();
}

void Actions::Tap(engine::Vector2 screen) {
  PointerDown(screen);
  // Set after PointerDown, which clears the flag.
  releaseNextFrame_ = true;
  ++taps_;
}

void Actions::BeforeFrame() {
  if (!releaseNextFrame_) return;
  releaseNextFrame_ = false;
  held_ = false;
  Apply();
}

bool Actions::Click(engine::Button& button) { return device_ ? device_->Click(button) : button.Click(); }
bool Actions::Click(engine::Toggle& toggle) { return device_ ? device_->Click(toggle) : toggle.Click(); }
bool Actions::Type(engine::InputField& field, std::string text) {
  return device_ ? device_->Type(field, std::move(text)) : field.Submit(std::move(text));
}

}  // namespace bot
