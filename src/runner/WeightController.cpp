/*
 * Plays the scales finish with tweens. ActivateFinish builds one timed sequence that ends by
 * raising the level finish, and JumpOntoPlatform separately moves the followers onto the player's
 * pan. The pans and the needle are optional; a missing one is left out.
 */
#include "runner/WeightController.h"

#include "common/GameEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

void WeightController::ActivateFinish() {
  // Targeted at the controller: if the scene goes first, the level does not finish in the next one.
  tw::Sequence s = tw::Sequence::Create().SetTarget(this);
  // This interval fixes the length at 3 s. The inserts run inside it from 2 to 3, so the closing
  // callback comes at 4 s even when no pan or needle is set.
  s.AppendInterval(3.f);
  if (_enemyWeightPlatform) s.Insert(2.f, tw::DOLocalMoveY(*_enemyWeightPlatform, 1.5f, 1.f));
  if (_myWeightPlatform) s.Insert(2.f, tw::DOLocalMoveY(*_myWeightPlatform, -1.5f, 1.f));
  if (_arrowPivot) s.Insert(2.f, tw::DOLocalRotate(*_arrowPivot, {0.f, 0.f, 20.f}, 1.f));
  s.AppendInterval(1.f);
  s.AppendCallback([] { GameEventHandler::RaiseOnLevelFinish(); });
}

void WeightController::JumpOntoPlatform(const std::vector<engine::Ref<engine::GameObject>>& friends) {
  for (const engine::Ref<engine::GameObject>& follower : friends) {
    if (!follower) continue;
    engine::Transform& t = follower->transform();
    // The parent changes before the jump because the jump's target is local: it then lies on the
    // pan, and the follower moves along with it. Keeping the world position avoids a visible jerk.
    if (_myWeightPlatform) t.SetParent(_myWeightPlatform.get(), true);
    const float a = static_cast<float>(engine::Random::Range(-2, 2));
    const float b = static_cast<float>(engine::Random::Range(-2, 2));
    // Whole-number offsets spread the crowd; two followers may draw the same spot.
    tw::DOLocalJump(t, {a, 0.5f, b}, 1.f, 1, 1.f);
    tw::DORotate(t, {0.f, 180.f, 0.f}, 1.f);
  }
}

ENGINE_COMPONENT(WeightController) {
  Field("_enemyWeightPlatform", &WeightController::_enemyWeightPlatform);
  Field("_myWeightPlatform", &WeightController::_myWeightPlatform);
  Field("_arrowPivot", &WeightController::_arrowPivot);
  Method("ActivateFinish", &WeightController::ActivateFinish);
}
