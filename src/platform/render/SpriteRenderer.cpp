/*
 * Registers the sprite, tint and flip flags for reflection, with Renderer as the base type.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer) {
  Base<Renderer>();
  Field("_sprite", &SpriteRenderer::_sprite);
  Field("_color", &SpriteRenderer::_color);
  Field("_flipX", &SpriteRenderer::_flipX);
  Field("_flipY", &SpriteRenderer::_flipY);
}

}  // namespace engine
