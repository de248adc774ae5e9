/*
 * Maps the anchored position onto the Transform and works out screen rectangles. GetScreenRect
 * asks FrameOf for the element's frame, which recurses up to the topmost RectTransform and builds
 * each child's frame from its parent's.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace engine {

Vector2 RectTransform::anchoredPosition() const {
  const Vector3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Transform& t = transform();
  t.SetLocalPosition({p.x, p.y, t.localPosition().z});
}

namespace {
// An element's frame: the screen position of its pivot, its own size, its pivot, and how many screen
// pixels one unit of its content spans on each axis.
struct Frame {
  Vector2 pivotOnScreen, size, pivot, scale;
};

Frame FrameOf(const RectTransform& rt) {
  const GameObject* parentObject = rt.gameObject().parentObject();
  const RectTransform* parent = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
  // Only the direct parent object is looked at, so an object without a RectTransform in between
  // ends the chain. The canvas takes the screen's size and centre, whatever its own fields say.
  if (!parent) {
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return {screen * 0.5f, screen, {0.5f, 0.5f}, {1, 1}};
  }
  const Frame p = FrameOf(*parent);
  // In the parent's units, from its pivot.
  const Vector2 parentMin = -p.pivot * p.size;
  const Vector2 anchorMin = parentMin + rt.anchorMin() * p.size;
  const Vector2 anchorMax = parentMin + rt.anchorMax() * p.size;
  // With a parent 200 wide, pivot 0.5 and anchors 0 and 1, the anchors lie at -100 and 100; a
  // pivot of 0.5 and position 10 put this pivot at 10.
  const Vector2 pivotAt = anchorMin + (anchorMax - anchorMin) * rt.pivot() + rt.anchoredPosition();
  const Vector3 own = rt.transform().localScale();
  Frame f;
  f.pivotOnScreen = p.pivotOnScreen + p.scale * pivotAt;
  // The size delta adds to the anchor span: 200 with a delta of -20 gives 180, while equal anchors
  // leave the delta alone.
  f.size = (anchorMax - anchorMin) + rt.sizeDelta();
  f.pivot = rt.pivot();
  f.scale = p.scale * Vector2{own.x, own.y};
  return f;
}
}  // namespace

RectTransform::ScreenRect RectTransform::GetScreenRect() const {
  const Frame f = FrameOf(*this);
  const Vector2 a = f.pivotOnScreen + f.scale * (-f.pivot * f.size);
  const Vector2 b = f.pivotOnScreen + f.scale * ((Vector2{1, 1} - f.pivot) * f.size);
  // A negative scale swaps the corners; sorting them keeps min below max, which Contains relies
  // on.
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

ENGINE_COMPONENT(RectTransform) {
  Field("_sizeDelta", &RectTransform::_sizeDelta);
  Field("_anchorMin", &RectTransform::_anchorMin);
  Field("_anchorMax", &RectTransform::_anchorMax);
  Field("_pivot", &RectTransform::_pivot);
}

}  // namespace engine
