/*
 * Switches on the pet of the lane crossed, and at the finish moves and cheers the pets that are
 * on. Whether a pet's object is active is the only record of the choice: one handler sets it and
 * the other reads it. Both are connected only while the component is enabled.
 */
#include "runner/ChoosePetController.h"

#include "common/CheckAnimator.h"
#include "common/GameEventHandler.h"
#include "common/GateEventHandler.h"
#include "common/IRewardedAds.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "runner/Gate.h"
#include "runner/Pet.h"

namespace tw = engine::tween;

void ChoosePetController::OnEnable() {
  GateEventHandler::onTripleGateCross.Subscribe(this, &ChoosePetController::OnTripleGateCross);
  GameEventHandler::onLevelFinished.Subscribe(this, &ChoosePetController::OnLevelFinished);
}

void ChoosePetController::OnDisable() {
  GateEventHandler::onTripleGateCross.Unsubscribe(this, &ChoosePetController::OnTripleGateCross);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &ChoosePetController::OnLevelFinished);
}

void ChoosePetController::OnTripleGateCross(int gate) {
  engine::Ref<Pet> dragon = _petsToActivate[kDragonLane];
  // The reward callback holds the dragon itself, so it does not depend on this controller when it
  // runs.
  onGetDragon = [dragon] {
    if (dragon) dragon->gameObject().SetActive(true);
  };
  if (gate == kDragonLane) {
    if (IRewardedAds* ads = IRewardedAds::Current()) ads->ShowRewardVideo(DRAGON_PLACEMENT, onGetDragon);
    // Leaves here so that the code below does not show the dragon before its reward.
    return;
  }
  // A lane outside 0 to 2, or one without a pet, is ignored.
  if (gate >= 0 && gate < static_cast<int>(_petsToActivate.size()) && _petsToActivate[static_cast<std::size_t>(gate)])
    _petsToActivate[static_cast<std::size_t>(gate)]->gameObject().SetActive(true);
}

void ChoosePetController::OnLevelFinished() {
  for (const auto& pet : _petsToActivate) {
    // A dragon whose reward has not come by now is still inactive and is skipped.
    if (!pet || !pet->gameObject().activeInHierarchy()) continue;
    // Without a finish place the pets cheer where they stand.
    if (_petFinishPos) {
      tw::DOMove(pet->transform(), _petFinishPos->position(), 0.5f);
      tw::DORotate(pet->transform(), _petFinishPos->eulerAngles(), 0.5f, tw::RotateMode::Fast);
    }
    engine::Animator* animator = pet->PetAnimator();
    if (CheckAnimator::HasParameter(AnimatorParameter::Win, animator)) animator->SetTrigger(AnimatorParameter::Win);
  }
}

ENGINE_COMPONENT(ChoosePetController) {
  Field("Gate", &ChoosePetController::Gate);
  Field("_petsToActivate", &ChoosePetController::_petsToActivate);
  Field("_petFinishPos", &ChoosePetController::_petFinishPos);
}
