#pragma once
// SkinnedMeshRenderer: a renderer whose mesh has blend shapes (shape keys) with weights, 0..100 by
// convention. Weights are not clamped, as the phone engine does not clamp them either.
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  // Configuration (scene data): the blend shapes' names and their starting weights.
  std::vector<std::string> _blendShapeNames;
  std::vector<float> _blendShapeWeights;

  // The larger of the two lists: a mesh configured with weights only still has that many shapes.
  int blendShapeCount() const;
  // Index of a shape by name, -1 if none.
  int GetBlendShapeIndex(const std::string& name) const;
  const std::string& GetBlendShapeName(int index) const;  // empty when out of range

  // Out of range reads as 0.
  float GetBlendShapeWeight(int index) const;
  // A negative index is an error (logged, ignored); an index past the end grows the shape list, so a
  // mesh whose shapes the scene did not name still takes weights.
  void SetBlendShapeWeight(int index, float weight);
};

}  // namespace engine
