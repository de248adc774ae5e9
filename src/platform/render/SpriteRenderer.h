#pragma once
// SpriteRenderer: draws a sprite in the world, tinted by a colour whose alpha fades it.
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  // Configuration (scene data).
  Ref<Sprite> _sprite;
  Color _color = Color::white();
  bool _flipX = false;
  bool _flipY = false;

  Ref<Sprite> sprite() const { return _sprite; }
  void SetSprite(Ref<Sprite> s) { _sprite = s; }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  float alpha() const { return _color.a; }
  void SetAlpha(float a) { _color.a = a; }
};

}  // namespace engine
