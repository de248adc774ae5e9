#pragma once
// RectTransform: the layout of a UI element, a component next to the object's Transform.
// The anchored position is the Transform's local x and y (z is kept), so moving a UI object through its
// transform and through its anchored position are the same thing. Anchors and pivot are for viewers,
// which place the element relative to its parent's rectangle.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class RectTransform : public Component {
 public:
  // Configuration (scene data).
  Vector2 _sizeDelta{100, 100};
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  Vector2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 s) { _sizeDelta = s; }
  Vector2 anchorMin() const { return _anchorMin; }
  Vector2 anchorMax() const { return _anchorMax; }
  Vector2 pivot() const { return _pivot; }

  // Where the element lies on the screen (pixels, origin at the bottom left), from its anchors, pivot,
  // size and position in the parent element and the scales on the way; rotations are not taken into
  // account. A RectTransform without one above it is a canvas: it covers the whole screen.
  struct ScreenRect {
    Vector2 min{0, 0}, max{0, 0};
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
  };
  ScreenRect GetScreenRect() const;
};

}  // namespace engine
