/*
 * Registers a material's colour and picture path for reflection.
 */
#include "platform/render/Material.h"

#include "platform/core/Reflection.h"

namespace engine {

ENGINE_ASSET(Material) {
  Field("_color", &Material::_color);
  Field("_texture", &Material::_texture);
}

}  // namespace engine
