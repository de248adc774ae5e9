#pragma once
// BabyPreview: the preview character of the birth and partner levels. The gates change its skin, eyes
// and hair as they are passed (the gate crosser calls it with +1 for a gate's right side and -1 for its
// left); at the level's end it stands at its finish place and grows.
#include <vector>

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class Material;
class ParticleSystem;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

class BabyPreview : public engine::Component {
 public:
  // Configuration.
  bool _isBoyFriend = false;  // the partner model: its skin sits in fixed slots
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _skinRenderers;
  int _skinMatOrder = 0;
  engine::Ref<engine::Material> _brownMat;
  engine::Ref<engine::Material> _lightMat;
  engine::Ref<engine::Renderer> _eyeRenderer;
  int _eyeMatOrder = 0;
  engine::Ref<engine::Material> _blueEye;
  engine::Ref<engine::Material> _brownEye;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _eyeBlend;  // first blend shape blinks
  engine::Ref<engine::Renderer> _hairRenderer;
  int _hairMatOrder = 0;
  engine::Ref<engine::Renderer> _browRenderer;  // may be absent
  int _browMatOrder = 0;
  engine::Ref<engine::Material> _brownHair;
  engine::Ref<engine::Material> _lightHair;
  float _targetFinishScale = 10.f;
  engine::Ref<engine::ParticleSystem> _onItemUpdateEffect;
  engine::Ref<engine::Transform> _babyFinishPos;

  void UpdateSkinColor(int value);
  void UpdateEyeColor(int value);
  void UpdateHairColor(int value);
  void UpdateSex();
  // Replaces one material slot of a renderer (the list is copied out, changed and written back).
  static void UpdateMaterial(engine::Renderer* renderer, int index, engine::Ref<engine::Material> material);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayChangeEffect() const;
  void OnLevelFinished();

  engine::Ref<engine::Animator> _previewAnimator;
};
