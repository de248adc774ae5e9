#pragma once
// ManualTranslate: moves its object by the pointer's drag while the pointer is held. A drag of d screen
// pixels moves the object by (horizontalAxis * d.x + verticalAxis * d.y) * sensitivity world units,
// along world axes or, with `_localSpace`, the object's own. Disabling the component stops it; a press
// that began on the UI moves nothing.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class ManualTranslate : public Component {
 public:
  // Configuration (scene data).
  Vector3 _horizontalAxis{1, 0, 0};  // world (or local) direction of a drag to the right
  Vector3 _verticalAxis{0, 0, 0};    // direction of a drag upwards; zero ignores vertical drags
  float _sensitivity = 0.01f;        // world units per screen pixel
  bool _localSpace = false;

  // Moves the object as a drag of `screenDelta` pixels would (the per-frame step calls it).
  void Translate(Vector2 screenDelta);

  void Update() override;
};

}  // namespace engine
