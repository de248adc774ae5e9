#pragma once
// NavMeshSurface: walkable ground given as scene data, a list of rectangles on the XZ plane. Each one is
// placed relative to the object's position (rotation and scale are not applied); its centre's y is the
// height agents walk at. Rectangles that touch or overlap join into one walkable area.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

struct NavMeshRect {
  Vector3 center{0, 0, 0};
  Vector2 size{1, 1};  // extent along x and along z
  int area = 0;        // area index 0..31, matched against area masks
};

// A rectangle in world coordinates.
struct NavMeshArea {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0, y = 0;
  int area = 0;
};

class NavMeshSurface final : public Component {
 public:
  std::vector<NavMeshRect> rectangles;

  std::vector<NavMeshArea> WorldAreas() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
