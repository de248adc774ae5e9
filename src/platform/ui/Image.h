#pragma once
// Image: a UI picture (a sprite tinted by a colour whose alpha fades it). A filled image shows the part
// `fillAmount` (0..1) of itself; progress bars and timers are filled images.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Component {
 public:
  // Configuration (scene data).
  Ref<Sprite> _sprite;
  Color _color = Color::white();
  ImageType _type = ImageType::Simple;
  float _fillAmount = 1.f;
  bool _raycastTarget = true;

  Ref<Sprite> sprite() const { return _sprite; }
  void SetSprite(Ref<Sprite> s) { _sprite = s; }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  float alpha() const { return _color.a; }
  void SetAlpha(float a) { _color.a = a; }
  ImageType type() const { return _type; }
  void SetType(ImageType t) { _type = t; }
  // Always within 0..1, whatever was written (scene data included).
  float fillAmount() const { return Mathf::Clamp01(_fillAmount); }
  void SetFillAmount(float v) { _fillAmount = Mathf::Clamp01(v); }
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }
};

}  // namespace engine
