/*
 * Gives shape kinds their names and registers the component's kind, size and colour for
 * reflection.
 */
#include "platform/render/Shape.h"

#include "platform/core/Reflection.h"

namespace engine {

const char* ShapeKindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box: return "Box";
    case ShapeKind::Sphere: return "Sphere";
    case ShapeKind::Capsule: return "Capsule";
    case ShapeKind::Cylinder: return "Cylinder";
    case ShapeKind::Plane: return "Plane";
  }
  // A value outside the enum reads as Box, the component's default kind.
  return "Box";
}

// These names repeat those in ShapeKindName, so a new kind belongs in both.
ENGINE_ENUM(ShapeKind) {
  Value("Box", ShapeKind::Box);
  Value("Sphere", ShapeKind::Sphere);
  Value("Capsule", ShapeKind::Capsule);
  Value("Cylinder", ShapeKind::Cylinder);
  Value("Plane", ShapeKind::Plane);
}

ENGINE_COMPONENT(Shape) {
  Field("_kind", &Shape::_kind);
  Field("_size", &Shape::_size);
  Field("_color", &Shape::_color);
}

}  // namespace engine
