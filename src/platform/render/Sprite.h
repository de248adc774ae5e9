#pragma once
// Sprite: a 2D picture for images and sprite renderers: a tint and an optional picture path.
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace engine {

class Sprite : public Asset {
 public:
  // Configuration (asset data).
  Color _color = Color::white();
  std::string _texture;  // picture path for a viewer; empty draws a plain rectangle of `_color`

  Color color() const { return _color; }
  const std::string& texture() const { return _texture; }
};

}  // namespace engine
