#pragma once
// Material: a surface look shared by renderers: a colour and an optional picture.
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"

namespace engine {

class Material : public Asset {
 public:
  // Configuration (asset data).
  Color _color = Color::white();
  std::string _texture;  // picture path for a viewer; empty for a plain colour

  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  const std::string& mainTexture() const { return _texture; }
  void SetMainTexture(std::string path) { _texture = std::move(path); }
};

}  // namespace engine
