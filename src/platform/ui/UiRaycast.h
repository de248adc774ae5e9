#pragma once
// UiRaycast: whether a point of the screen is over a UI element that takes the pointer, so that a press
// there belongs to the UI and not to the world behind it. Elements that take the pointer: an image or
// text marked as a raycast target, and any enabled widget (button, toggle, input field), on an active
// object with a RectTransform, under no canvas group that lets raycasts through, with a non-empty
// rectangle on the screen.
#include "platform/math/Math.h"

namespace engine {

class GameObject;

class UiRaycast {
 public:
  // The topmost element at the point (the last one drawn: later siblings and children are on top),
  // or null.
  static GameObject* ElementAt(Vector2 screenPoint);
  static bool IsOverElement(Vector2 screenPoint) { return ElementAt(screenPoint) != nullptr; }
  // Whether the primary pointer's current (or last) press began over such an element. Decided once
  // per press, where and when it began.
  static bool PressBeganOverElement();
};

}  // namespace engine
