/*
 * Registers the shine's settings for reflection, bound to the raw members and so bypassing the
 * setters' clamps.
 */
#include "platform/ui/ShineEffect.h"

#include "platform/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(ShineEffect) {
  Field("_location", &ShineEffect::_location);
  Field("_width", &ShineEffect::_width);
  Field("_rotation", &ShineEffect::_rotation);
  Field("_color", &ShineEffect::_color);
}

}  // namespace engine
