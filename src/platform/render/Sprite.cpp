/*
 * Registers a sprite's tint and picture path for reflection.
 */
#include "platform/render/Sprite.h"

#include "platform/core/Reflection.h"

namespace engine {

ENGINE_ASSET(Sprite) {
  Field("_color", &Sprite::_color);
  Field("_texture", &Sprite::_texture);
}

}  // namespace engine
