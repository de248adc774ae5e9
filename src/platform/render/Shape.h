#pragma once
// Shape: what a viewer draws for an object that has no model of its own: a primitive of a size
// (local units, before the transform's scale) and a colour.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };

const char* ShapeKindName(ShapeKind kind);

class Shape : public Component {
 public:
  // Configuration (scene data).
  ShapeKind _kind = ShapeKind::Box;
  Vector3 _size{1, 1, 1};
  Color _color = Color::white();

  ShapeKind kind() const { return _kind; }
  Vector3 size() const { return _size; }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
};

}  // namespace engine
