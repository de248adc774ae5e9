/*
 * Serves one guest who stays in place, so orders follow each other without any walking. A pick
 * puts a copy of the food in the active hand and a serve judges it, advances _missionOrder and
 * shows the next order at once, while the served food is cleared from the table after a delay. The
 * score feeds the progress event but does not decide the outcome: this level only ever ends as
 * won.
 */
#include "levels/food/LevelController.h"

#include "common/CheckAnimator.h"
#include "common/PickEventHandler.h"
#include "levels/common/LevelActors.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

namespace ChooseFood {

void LevelController::Start() {
  ServingController::Start();
  CreateFoodDialog();
}

void LevelController::CreateFoodDialog() { ShowOrder(true); }

int LevelController::SpriteIndex(ObjectCollectType kind) const {
  switch (kind) {
    case ObjectCollectType::Cake:
    case ObjectCollectType::Banana: return 0;
    case ObjectCollectType::Strawberry:
    case ObjectCollectType::Milk: return 1;
    case ObjectCollectType::Coffee:
    case ObjectCollectType::Bear: return 2;
    case ObjectCollectType::IceCream: return 3;
    // Kinds without an icon here give -1, which the sprite lookup turns into null.
    default: return -1;
  }
}

void LevelController::OnTable(engine::GameObject* food, ObjectCollectType kind) {
  // An item already in the hand is dropped first, so the new one replaces it and the tray holds
  // what is carried now.
  if (_foodOnTray.size() == 1) DropCarried(_foodPivots);
  LevelActors::SetBool(_actorAnimators, AnimatorParameter::Run, false);
  LevelActors::SetBool(_actorAnimators, AnimatorParameter::Carry, true);
  if (!food) return;

  engine::Transform* hand = nullptr;
  // With several active pivots the last one in the list is used.
  for (const engine::Ref<engine::Transform>& pivot : _foodPivots)
    if (pivot && pivot->gameObject().activeInHierarchy()) hand = pivot.get();
  engine::GameObject* copy = engine::Instantiate(*food, food->transform().position(), food->transform().rotation());
  if (!copy) return;
  copy->SetActive(true);
  engine::Transform& t = copy->transform();
  t.SetLocalScale({kPickScale, kPickScale, kPickScale});
  ++_foodOrder;
  if (!hand) return;
  t.SetParent(hand);
  t.SetRotation(engine::Quaternion{1, 0, 0, 0});
  engine::Ref<LevelController> self(this);
  tw::DOLocalJump(t, {0, 0, 0}, 1.f, 1, kPickJumpTime).OnComplete([self, kind] {
    if (!self) return;
    // Added on landing, not at the pick, so a serve during the jump does not see this item.
    self->_foodOnTray.push_back(kind);
    // The hand the effect marks is the one at the pick count, read now.
    const int at = self->_foodOrder;
    if (at >= 0 && at < static_cast<int>(self->_foodPivots.size()) && self->_foodPivots[static_cast<std::size_t>(at)])
      LevelActors::PlayEffect(self->effectsContainer, 0, self->_foodPivots[static_cast<std::size_t>(at)]->position());
  });
}

void LevelController::OnFoodCheck() {
  LevelActors::SetBool(_actorAnimators, AnimatorParameter::Carry, false);
  // Tested before the empty-tray return, so the last order ends the level even without food. With
  // four orders this is the touch at _missionOrder 3.
  if (_missionOrder + 1 == OrderCount()) EndLevel(true);
  if (_foodOnTray.empty() || _missionOrder >= OrderCount()) return;

  // The verdict needs the current index and a filled tray, so it comes before the increment and
  // the clear below.
  const bool right = MatchesOrder(_foodOnTray, OrderItems(_missionOrder));
  SendToTable(_foodPivots, false, kServeJumpTime);
  if (right) {
    _progress += kRightScore;
    PickEventHandler::RaiseOnPickObject(ObjectType::Right, kRightScore);
    LevelActors::Trigger(_playerAnimator, "Clap");
  } else {
    LevelActors::Trigger(_playerAnimator, "Sad");
  }
  ++_missionOrder;
  _foodOrder = 0;
  // After the last order _missionOrder equals the order count. There is nothing left to show, and
  // further touches return at the guard above.
  if (_missionOrder == OrderCount())
    FadeOutBubbles();
  else
    CreateFoodDialog();
  _foodOnTray.clear();
  engine::Ref<LevelController> self(this);
  tw::DelayedCall(kClearDelay, [self] {
    // The delay leaves the served food visible on the table for a moment before it shrinks away.
    if (self) self->ScaleFoodOnTable();
  }).SetTarget(this);
}

}  // namespace ChooseFood

ENGINE_COMPONENT(ChooseFood::LevelController) {
  Base<ChooseFood::ServingController>();
  Field("_foodPivots", &ChooseFood::LevelController::_foodPivots);
  Field("_playerAnimator", &ChooseFood::LevelController::_playerAnimator);
  Field("_actorAnimators", &ChooseFood::LevelController::_actorAnimators);
}
