/*
 * Registers the image types and the scene-configured fields of Image for reflection, tying each
 * scene name to its enum value or member and bounding _fillAmount to 0..1.
 */
#include "platform/ui/Image.h"

#include "platform/core/Reflection.h"

namespace engine {

ENGINE_ENUM(ImageType) {
  Value("Simple", ImageType::Simple);
  Value("Sliced", ImageType::Sliced);
  Value("Tiled", ImageType::Tiled);
  Value("Filled", ImageType::Filled);
}

ENGINE_COMPONENT(Image) {
  Field("_sprite", &Image::_sprite);
  Field("_color", &Image::_color);
  Field("_type", &Image::_type);
  Field("_fillAmount", &Image::_fillAmount).Range(0, 1);
  Field("_raycastTarget", &Image::_raycastTarget);
}

}  // namespace engine
