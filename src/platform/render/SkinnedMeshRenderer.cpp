/*
 * Stores blend shape weights by index and finds shapes by name. Names and weights are separate
 * lists that may differ in length, so each accessor checks the bounds of the list it reads.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"

namespace engine {

int SkinnedMeshRenderer::blendShapeCount() const {
  // Two names and five weights count as five shapes.
  return static_cast<int>(std::max(_blendShapeNames.size(), _blendShapeWeights.size()));
}

int SkinnedMeshRenderer::GetBlendShapeIndex(const std::string& shapeName) const {
  for (std::size_t i = 0; i < _blendShapeNames.size(); ++i)
    if (_blendShapeNames[i] == shapeName) return static_cast<int>(i);
  return -1;
}

const std::string& SkinnedMeshRenderer::GetBlendShapeName(int index) const {
  // The method returns a reference, so the empty result needs storage that outlives the call.
  static const std::string none;
  if (index < 0 || index >= static_cast<int>(_blendShapeNames.size())) return none;
  return _blendShapeNames[static_cast<std::size_t>(index)];
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= static_cast<int>(_blendShapeWeights.size())) return 0.f;
  return _blendShapeWeights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // Tested before the cast, because -1 as size_t would become a huge index.
  if (index < 0) {
    Debug::LogError(Str("SkinnedMeshRenderer '", name(), "': blend shape index ", index, " is out of range"));
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  // Setting index 4 in a list of two grows it to five, with indices 2 and 3 at zero. The names
  // list does not grow.
  if (i >= _blendShapeWeights.size()) _blendShapeWeights.resize(i + 1, 0.f);
  _blendShapeWeights[i] = weight;
}

ENGINE_COMPONENT(SkinnedMeshRenderer) {
  Base<Renderer>();
  Field("_blendShapeNames", &SkinnedMeshRenderer::_blendShapeNames);
  Field("_blendShapeWeights", &SkinnedMeshRenderer::_blendShapeWeights);
}

}  // namespace engine
