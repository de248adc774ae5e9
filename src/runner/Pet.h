#pragma once
// Pet: one pet model. In the pet level its two-sided gates choose the eye colour, the skin type and the
// skin colour (saved in the profile); in every scene it shows the saved look when it comes on the stage.
#include "common/GateTypes.h"
#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

class Pet : public engine::Component {
 public:
  // Configuration.
  engine::Ref<engine::Renderer> _eyeRenderer;
  engine::Ref<engine::Material> _blueEyeMat;
  engine::Ref<engine::Material> _yellowEyeMat;
  engine::Ref<engine::Renderer> _skinColorRenderer;
  engine::Ref<engine::Material> _fullTypeMaterial;  // skin-type previews
  engine::Ref<engine::Material> _spotTypeMaterial;
  engine::Ref<engine::Material> _orangeFullMat;  // final skins
  engine::Ref<engine::Material> _blackFullMat;
  engine::Ref<engine::Material> _orangeSpotMat;
  engine::Ref<engine::Material> _blackSpotMat;
  bool _fullTypeChosen = false;

  engine::Animator* PetAnimator() const { return _petAnimator.get(); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGateCross(GateType gateType, GateSide gateSide);
  void SetEye(const engine::Ref<engine::Material>& m);
  void SetSkin(const engine::Ref<engine::Material>& m);

  engine::Ref<engine::Animator> _petAnimator;
};
