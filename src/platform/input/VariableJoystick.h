#pragma once
// VariableJoystick: an on-screen stick giving two axes in -1..1.
//
// A press inside the stick's screen area starts a drag; the axes are the pointer's offset from the
// stick's centre divided by the handle range (screen pixels), cut to length 1, zero below the dead
// zone. The centre is the press point (Floating) or a fixed screen point (Fixed). Releasing the pointer
// returns the axes to zero. Screen y grows upwards, so dragging up gives a positive vertical axis.
//
// The host may also set the axes directly (the bot steering, a test), each clamped to -1..1; they hold
// until set again or until a drag starts.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

enum class JoystickType { Fixed, Floating };
enum class AxisOptions { Both, Horizontal, Vertical };

class VariableJoystick : public Component {
 public:
  // Configuration (scene data).
  JoystickType _joystickType = JoystickType::Floating;
  AxisOptions _axisOptions = AxisOptions::Both;
  float _handleRange = 150.f;  // pixels of drag for a full axis
  float _deadZone = 0.f;       // 0..1: shorter inputs read as zero
  Vector2 _areaMin{0, 0};      // the screen rectangle that takes presses
  Vector2 _areaMax{1080, 1920};
  Vector2 _fixedCenter{540, 300};

  float Horizontal();
  float Vertical();
  Vector2 Direction();  // (Horizontal, Vertical)
  void SetAxes(float horizontal, float vertical);
  bool isDragging();
  Vector2 center() const { return center_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Sync();  // reads this frame's pointer once, whoever asks first
  Vector2 Shape(Vector2 raw) const;
  Vector2 input_{0, 0};
  Vector2 center_{0, 0};
  bool dragging_ = false;
  std::int64_t syncedFrame_ = -1;
};

}  // namespace engine
