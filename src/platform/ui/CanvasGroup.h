#pragma once
// CanvasGroup: fades and locks a UI subtree together. Its alpha multiplies the alpha of everything
// below it (for a viewer); `interactable` and `blocksRaycasts` apply to every widget below it.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  // Configuration (scene data).
  float _alpha = 1.f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;

  float alpha() const { return Mathf::Clamp01(_alpha); }
  void SetAlpha(float a) { _alpha = Mathf::Clamp01(a); }
  bool interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  bool ignoreParentGroups() const { return _ignoreParentGroups; }

  // The product of the alphas of the enabled groups on `go` and above it (up to one that ignores its
  // parents): how opaque a viewer draws that object.
  static float EffectiveAlpha(const GameObject& go);
  // Whether every enabled group on `go` and above it (up to one that ignores its parents) is
  // interactable, and whether every one blocks raycasts (a tap reaches only what they block).
  static bool AllowsInteraction(const GameObject& go);
  static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace engine
