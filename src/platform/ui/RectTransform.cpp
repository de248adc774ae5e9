#include "platform/ui/RectTransform.h"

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

ENGINE_COMPONENT(RectTransform) {
  Field("_sizeDelta", &RectTransform::_sizeDelta);
  Field("_anchorMin", &RectTransform::_anchorMin);
  Field("_anchorMax", &RectTransform::_anchorMax);
  Field("_pivot", &RectTransform::_pivot);
}

}  // namespace engine
