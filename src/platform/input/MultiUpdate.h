#pragma once
// MultiUpdate: raises the pointer's drag delta every frame the pointer is held and moved, for other
// components to subscribe to (`onDelta`). The delta is in screen pixels times `_multiplier`;
// a press that began on the UI raises nothing.
// Subscribers are the component's own: a copy of the object starts with none.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Math.h"

namespace engine {

class MultiUpdate : public Component {
 public:
  // Configuration (scene data).
  float _multiplier = 1.f;

  Event<Vector2> onDelta;

  MultiUpdate() = default;
  MultiUpdate(const MultiUpdate& other) : Component(other), _multiplier(other._multiplier) {}

  void Update() override;
};

}  // namespace engine
