#include "platform/input/VariableJoystick.h"

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace engine {

Vector2 VariableJoystick::Shape(Vector2 raw) const {
  if (_axisOptions == AxisOptions::Horizontal) raw.y = 0;
  if (_axisOptions == AxisOptions::Vertical) raw.x = 0;
  const float len = glm::length(raw);
  if (len > 1.f) raw /= len;
  if (len < _deadZone) return {0, 0};
  return raw;
}

void VariableJoystick::Sync() {
  // Read lazily so that a reader that updates before the stick still sees this frame's input.
  const std::int64_t frame = Time::frameCount();
  if (frame == syncedFrame_) return;
  syncedFrame_ = frame;
  if (!isActiveAndEnabled()) return;

  const Vector3 p3 = Input::mousePosition();
  const Vector2 p{p3.x, p3.y};
  if (Input::GetMouseButtonDown(0) && p.x >= _areaMin.x && p.x <= _areaMax.x && p.y >= _areaMin.y &&
      p.y <= _areaMax.y) {
    dragging_ = true;
    center_ = _joystickType == JoystickType::Floating ? p : _fixedCenter;
  }
  if (!dragging_) return;
  if (!Input::GetMouseButton(0)) {
    dragging_ = false;
    input_ = {0, 0};
    return;
  }
  const float range = _handleRange > 0.f ? _handleRange : 1.f;
  input_ = Shape((p - center_) / range);
}

float VariableJoystick::Horizontal() {
  Sync();
  return input_.x;
}

float VariableJoystick::Vertical() {
  Sync();
  return input_.y;
}

Vector2 VariableJoystick::Direction() {
  Sync();
  return input_;
}

bool VariableJoystick::isDragging() {
  Sync();
  return dragging_;
}

void VariableJoystick::SetAxes(float horizontal, float vertical) {
  Sync();  // so that this frame's pointer does not overwrite the value later in the frame
  // Each axis is clamped on its own: a host may push both to full, as a keyboard would.
  input_ = {Mathf::Clamp(horizontal, -1.f, 1.f), Mathf::Clamp(vertical, -1.f, 1.f)};
}

void VariableJoystick::Update() { Sync(); }

void VariableJoystick::OnDisable() {
  dragging_ = false;
  input_ = {0, 0};
}

ENGINE_ENUM(JoystickType) {
  Value("Fixed", JoystickType::Fixed);
  Value("Floating", JoystickType::Floating);
}

ENGINE_ENUM(AxisOptions) {
  Value("Both", AxisOptions::Both);
  Value("Horizontal", AxisOptions::Horizontal);
  Value("Vertical", AxisOptions::Vertical);
}

ENGINE_COMPONENT(VariableJoystick) {
  Field("_joystickType", &VariableJoystick::_joystickType);
  Field("_axisOptions", &VariableJoystick::_axisOptions);
  Field("_handleRange", &VariableJoystick::_handleRange);
  Field("_deadZone", &VariableJoystick::_deadZone);
  Field("_areaMin", &VariableJoystick::_areaMin);
  Field("_areaMax", &VariableJoystick::_areaMax);
  Field("_fixedCenter", &VariableJoystick::_fixedCenter);
}

}  // namespace engine
