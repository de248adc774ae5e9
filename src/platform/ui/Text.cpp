/*
 * Registers the label's four data members under the names scene data uses for them.
 */
#include "platform/ui/Text.h"

#include "platform/core/Reflection.h"

namespace engine {

ENGINE_COMPONENT(Text) {
  Field("_text", &Text::_text);
  Field("_color", &Text::_color);
  Field("_fontSize", &Text::_fontSize);
  Field("_raycastTarget", &Text::_raycastTarget);
}

}  // namespace engine
