/*
 * Turns pick-ups into a single running style value and dresses the character from it. OnPickObject
 * changes the value and calls Dress, which chooses base, positive or negative for each slot from
 * the value alone, so no history has to be kept. Start deals once with hair covered by a hat, and
 * FinishLevel stores the child indices of the active pieces. The finish runs through the
 * level-finished event, so the component must be enabled to take part.
 */
#include "wardrobe/WearUpdater.h"

#include "common/CheckAnimator.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "wardrobe/PlayerShopWear.h"

namespace tw = engine::tween;

namespace {
void Show(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
void StopDrawing(engine::GameObject* go) {
  if (!go) return;
  // Inactive children are included because the variants not worn at the moment are switched off.
  // Turning off the renderers instead of the objects keeps the hair hidden when Dress later
  // activates another variant.
  for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(false);
}
}  // namespace

engine::GameObject* WearUpdater::Piece(const std::vector<engine::Ref<engine::GameObject>>& pieces, int slot) const {
  return slot < static_cast<int>(pieces.size()) ? pieces[static_cast<std::size_t>(slot)].get() : nullptr;
}

void WearUpdater::Start() {
  _playerAnimator = GetComponent<engine::Animator>();
  effectsContainer = engine::FindObjectOfType<Effects::EffectsContainer>();
  playerShopWear = GetComponent<PlayerShopWear>();
  // A hat covers the hair: none of the hair variants is drawn.
  if (playerShopWear && playerShopWear->HasHat()) {
    StopDrawing(_baseObjects[kHair].get());
    StopDrawing(_positiveObjects[kHair].get());
    if (HasNegatives()) StopDrawing(Piece(_negativeObjects, kHair));
  }
}

void WearUpdater::OnEnable() {
  PickEventHandler::onPickObject.Subscribe(this, &WearUpdater::OnPickObject);
  GameEventHandler::onLevelFinished.Subscribe(this, &WearUpdater::FinishLevel);
}

void WearUpdater::OnDisable() {
  PickEventHandler::onPickObject.Unsubscribe(this, &WearUpdater::OnPickObject);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &WearUpdater::FinishLevel);
}

void WearUpdater::OnPickObject(ObjectType objectType, float valueToUpdate) {
  if (objectType != ObjectType::Right && objectType != ObjectType::Wrong) return;
  // The pick values are small fractions of the slider; the style counts in whole steps.
  const int k = static_cast<int>(valueToUpdate * 200.f);
  if (objectType == ObjectType::Right) {
    _sliderValue += 2 * k;
    const int rest = _sliderValue % kBand;
    // The remainder keeps the sign of the value, hence the two tests: 32 and 62 leave 2, -32
    // leaves -2. The effect needs an exact hit; a step from 24 to 48 leaves 18 and plays none.
    if (rest == 2 || rest == -2) PlayEffect(kRightEffect);
  } else {
    _sliderValue -= 2 * k;
    const int rest = _sliderValue % kBand;
    // Here 28 and 58 leave 28, and -28 and -58 leave -28.
    if (rest == 28 || rest == -28) PlayEffect(kWrongEffect);
  }
  Dress();
}

void WearUpdater::Dress() {
  // Each slot shows what its band says, whichever way the value came: a value back at 0 wears the
  // base pieces again, however far it went before.
  for (int slot = kBottoms; slot <= kTop; ++slot) {
    // The thresholds are 30, 60 and 90 for bottoms, hair and top. At 72 the bottoms and hair are
    // positive and the top is still base; at exactly 30 all three are base. The value has no upper
    // or lower limit, so from 120 it must fall to 90 before the top changes back.
    const int threshold = (slot + 1) * kBand;
    if (_sliderValue > threshold) {
      Positive(slot);
    } else if (_sliderValue < -threshold) {
      if (HasNegatives())
        Negative(slot);
      else
        Restore(slot);  // without a negative variant the base is the lowest look
    } else {
      Restore(slot);
    }
  }
}

void WearUpdater::Restore(int slot) {
  Show(_positiveObjects[static_cast<std::size_t>(slot)].get(), false);
  if (HasNegatives()) Show(Piece(_negativeObjects, slot), false);
  Show(_baseObjects[static_cast<std::size_t>(slot)].get(), true);
}

void WearUpdater::Positive(int slot) {
  Show(_baseObjects[static_cast<std::size_t>(slot)].get(), false);
  if (HasNegatives()) Show(Piece(_negativeObjects, slot), false);
  Show(_positiveObjects[static_cast<std::size_t>(slot)].get(), true);
}

void WearUpdater::Negative(int slot) {
  Show(_baseObjects[static_cast<std::size_t>(slot)].get(), false);
  Show(_positiveObjects[static_cast<std::size_t>(slot)].get(), false);
  Show(Piece(_negativeObjects, slot), true);
}

void WearUpdater::PlayEffect(int index) {
  if (effectsContainer)
    effectsContainer->OnPlayPositionEffect.Raise(index, transform().position() + engine::Vector3{0.f, 1.f, 0.f});
}

// Does not call FinishLevel itself; that runs through the subscription made in OnEnable.
void WearUpdater::RaiseFinishLevel() { GameEventHandler::RaiseOnLevelFinish(); }

void WearUpdater::FinishLevel() {
  // An inactive character must not overwrite the saved pieces.
  if (!gameObject().activeInHierarchy()) return;
  if (_finishPivot) tw::DOJump(transform(), _finishPivot->position(), 1.f, 1, 1.f);
  engine::Animator* animator = _playerAnimator.get();
  if (CheckAnimator::HasParameter(AnimatorParameter::Run, animator)) animator->SetBool(AnimatorParameter::Run, false);
  if (CheckAnimator::HasParameter("Pose", animator)) animator->SetTrigger("Pose");
  // Indices are saved, not names, so reordering the children of _wearParent changes what
  // WearLoader shows. Hair hidden by a hat is still active and is saved too. Without _wearParent
  // the list is saved empty.
  std::vector<int> worn;
  if (_wearParent)
    for (int i = 0; i < _wearParent->childCount(); ++i)
      if (_wearParent->GetChild(i)->gameObject().activeInHierarchy()) worn.push_back(i);
  PlayerSaver::SaveActiveWear(worn);
}

ENGINE_COMPONENT(WearUpdater) {
  Field("_baseObjects", &WearUpdater::_baseObjects);
  Field("_positiveObjects", &WearUpdater::_positiveObjects);
  Field("_negativeObjects", &WearUpdater::_negativeObjects);
  Field("_wearParent", &WearUpdater::_wearParent);
  Field("_finishPivot", &WearUpdater::_finishPivot);
  Field("OnFinish", &WearUpdater::OnFinish);
  Field("_finishLine", &WearUpdater::_finishLine);
  Field("_finishCameraPosition", &WearUpdater::_finishCameraPosition);
  Field("_nextBtn", &WearUpdater::_nextBtn);
  Field("_sliderValueToUpdate", &WearUpdater::_sliderValueToUpdate);
  Method("RaiseFinishLevel", &WearUpdater::RaiseFinishLevel);
}
