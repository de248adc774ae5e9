/*
 * Dresses the pet from the saved profile when it is enabled and again as gates are crossed. Both
 * paths use SetEye and SetSkin, which do nothing when the renderer is missing. The saved skin
 * number joins two choices, type and colour, so the SkinType gate leaves its answer in
 * _fullTypeChosen for the SkinColor gate to read.
 */
#include "runner/Pet.h"

#include "common/AnimalConfig.h"
#include "common/GateEventHandler.h"
#include "platform/core/Reflection.h"

void Pet::Start() { _petAnimator = GetComponent<engine::Animator>(); }

void Pet::SetEye(const engine::Ref<engine::Material>& m) {
  if (_eyeRenderer) _eyeRenderer->SetMaterial(m);
}
void Pet::SetSkin(const engine::Ref<engine::Material>& m) {
  if (_skinColorRenderer) _skinColorRenderer->SetMaterial(m);
}

void Pet::OnEnable() {
  // Subscribed before the early return below, so that a pet without a saved choice still answers
  // the gates.
  GateEventHandler::onGateCross.Subscribe(this, &Pet::OnGateCross);
  // Before any pet was chosen the model keeps the look of its scene.
  if (AnimalConfig::LoadAnimalType() == 0) return;
  // Any saved value other than 1 shows yellow, including one that was never chosen.
  SetEye(AnimalConfig::LoadAnimalEyeColor() == 1 ? _blueEyeMat : _yellowEyeMat);
  switch (const int skin = AnimalConfig::LoadAnimalSkinColor()) {
    case 1: SetSkin(_orangeFullMat); break;
    case 2: SetSkin(_blackFullMat); break;
    case 3: SetSkin(_orangeSpotMat); break;
    case 4: SetSkin(_blackSpotMat); break;
    case 0: break;  // never chosen
    default:
      engine::Debug::LogWarning("Pet on '" + gameObject().name() + "': \"animal_skin_color\" holds " +
                                std::to_string(skin) + ", which is no skin; the scene's skin stays");
  }
}

void Pet::OnDisable() { GateEventHandler::onGateCross.Unsubscribe(this, &Pet::OnGateCross); }

void Pet::OnGateCross(GateType gateType, GateSide gateSide) {
  const bool left = gateSide == GateSide::Left;
  switch (gateType) {
    case GateType::Eye:
      AnimalConfig::SaveAnimalEyeColor(left ? 1 : 2);
      SetEye(left ? _blueEyeMat : _yellowEyeMat);
      break;
    case GateType::SkinType:
      // Shows a preview material and saves nothing, because the skin number is not known until the
      // colour is chosen too.
      SetSkin(left ? _spotTypeMaterial : _fullTypeMaterial);
      _fullTypeChosen = !left;
      break;
    // The numbers saved here must match the cases in OnEnable. After a left SkinType gate
    // _fullTypeChosen is false, so left here shows the orange spotted skin and saves 3, and right
    // shows the black spotted one and saves 4. Without a SkinType gate before it, the configured
    // _fullTypeChosen decides.
    case GateType::SkinColor:
      if (left) {
        SetSkin(_fullTypeChosen ? _orangeFullMat : _orangeSpotMat);
        AnimalConfig::SaveAnimalSkinColor(_fullTypeChosen ? 1 : 3);
      } else {
        SetSkin(_fullTypeChosen ? _blackFullMat : _blackSpotMat);
        AnimalConfig::SaveAnimalSkinColor(_fullTypeChosen ? 2 : 4);
      }
      break;
  }
}

ENGINE_COMPONENT(Pet) {
  Field("_eyeRenderer", &Pet::_eyeRenderer);
  Field("_blueEyeMat", &Pet::_blueEyeMat);
  Field("_yellowEyeMat", &Pet::_yellowEyeMat);
  Field("_skinColorRenderer", &Pet::_skinColorRenderer);
  Field("_fullTypeMaterial", &Pet::_fullTypeMaterial);
  Field("_spotTypeMaterial", &Pet::_spotTypeMaterial);
  Field("_orangeFullMat", &Pet::_orangeFullMat);
  Field("_blackFullMat", &Pet::_blackFullMat);
  Field("_orangeSpotMat", &Pet::_orangeSpotMat);
  Field("_blackSpotMat", &Pet::_blackSpotMat);
  Field("_fullTypeChosen", &Pet::_fullTypeChosen);
}
