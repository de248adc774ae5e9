#pragma once
// ShineEffect: a light sweep across a UI element; `location` 0..1 is where the shine is across it.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class ShineEffect : public Component {
 public:
  // Configuration (scene data).
  float _location = 0.f;
  float _width = 0.25f;
  float _rotation = 135.f;  // degrees of the sweep, for a viewer
  Color _color = Color::white();

  // Always within 0..1, whatever was written.
  float location() const { return Mathf::Clamp01(_location); }
  void SetLocation(float v) { _location = Mathf::Clamp01(v); }
  float width() const { return _width; }
  void SetWidth(float v) { _width = Mathf::Clamp01(v); }
};

}  // namespace engine
