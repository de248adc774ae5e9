/*
 * Turns picked amounts into a bar fill, and the fill into the house on show. OnPickObject does
 * this in one pass: it adds to the bar, reads the fill back, hides the houses and shows the one
 * HouseFor names. _houseIndex carries the result over to RaiseOnLevelFinish, which saves it.
 */
#include "runner/ChooseHouseController.h"

#include "common/CheckAnimator.h"
#include "common/GameEventHandler.h"
#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace tw = engine::tween;

// A fill of 0.2 gives 0, 0.5 gives 1, 0.7 gives 2 and 1 gives 3. Callers must be ready for -1, as
// it is no valid index.
int ChooseHouseController::HouseFor(float fill) {
  if (fill < 0.33f) return 0;
  if (fill > 0.33f && fill < 0.66f) return 1;
  if (fill > 0.66f && fill < 0.95f) return 2;
  if (fill > 0.95f) return 3;
  return -1;
}

void ChooseHouseController::OnEnable() {
  PickEventHandler::onPickObject.Subscribe(this, &ChooseHouseController::OnPickObject);
}

// Hearing the picks only while on the stage: a controller enabled twice must not count every pick twice.
void ChooseHouseController::OnDisable() {
  PickEventHandler::onPickObject.Unsubscribe(this, &ChooseHouseController::OnPickObject);
}

void ChooseHouseController::OnPickObject(ObjectType, float valueToUpdate) {
  if (!_sliderFill) return;
  // Whatever was picked: the walls send negative amounts. The bar keeps the fill within 0..1.
  _sliderFill->SetFillAmount(_sliderFill->fillAmount() + valueToUpdate);
  // Read back from the bar and not summed here, so the limits count: 0.9 plus a pick of 0.3 comes
  // back as 1, and later losses start from there.
  const float fill = _sliderFill->fillAmount();
  engine::Debug::Log("House fill " + std::to_string(fill));
  // Hiding them all first means the old house needs no tracking, and two can't be left standing
  // together.
  for (const auto& house : _houses)
    if (house) house->SetActive(false);

  const int index = HouseFor(fill);
  // With no house to show, _houseIndex and activeHouse keep the last one shown, and that index is
  // what the finish would save.
  if (index < 0 || index >= static_cast<int>(_houses.size()) || !_houses[static_cast<std::size_t>(index)]) return;
  _houseIndex = index;
  engine::GameObject* shown = _houses[static_cast<std::size_t>(index)].get();
  shown->SetActive(true);
  // Must come before activeHouse is overwritten, since it still names the previous house here. The
  // particles play only when the house changes; a first house with no activeHouse set appears
  // without them.
  if (activeHouse && activeHouse->name() != shown->name() && _poofParticles) _poofParticles->Play();
  activeHouse = shown;
}

void ChooseHouseController::RaiseOnLevelFinish() {
  GameEventHandler::RaiseOnLevelFinish();
  // Characters that are inactive, or whose animator lacks the run parameter, are passed over.
  for (const auto& animator : _playerAnimators)
    if (animator && animator->gameObject().activeInHierarchy() &&
        CheckAnimator::HasParameter(AnimatorParameter::Run, animator.get()))
      animator->SetBool(AnimatorParameter::Run, false);
  if (_houseRoot) tw::DOLocalMove(*_houseRoot, {0.f, 3.f, 20.f}, 1.f);
  if (_slider) tw::DOAnchorPosY(*_slider, 300.f, 1.f);
  // If no pick has shown a house, this saves the index from the scene data, 0 by default.
  PlayerSaver::SetProperty(PlayerSaver::HOUSE, _houseIndex);
}

ENGINE_COMPONENT(ChooseHouseController) {
  Field("_sliderFill", &ChooseHouseController::_sliderFill);
  Field("_houses", &ChooseHouseController::_houses);
  Field("_poofParticles", &ChooseHouseController::_poofParticles);
  Field("_playerAnimators", &ChooseHouseController::_playerAnimators);
  Field("_houseRoot", &ChooseHouseController::_houseRoot);
  Field("_slider", &ChooseHouseController::_slider);
  Field("_houseIndex", &ChooseHouseController::_houseIndex);
  Field("activeHouse", &ChooseHouseController::activeHouse);
  Method("RaiseOnLevelFinish", &ChooseHouseController::RaiseOnLevelFinish);
}
