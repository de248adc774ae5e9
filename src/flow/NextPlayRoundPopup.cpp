#include "flow/NextPlayRoundPopup.h"

#include "flow/LevelSequence.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
CanvasGroup* GroupOf(const Ref<Button>& button) { return button ? button->GetComponent<CanvasGroup>() : nullptr; }
}  // namespace

void NextPlayRoundPopup::OnEnable() {
  for (const Ref<Button>* b : {&_playNowRewardBtn, &_notNowBtn})
    if (CanvasGroup* group = GroupOf(*b)) group->SetAlpha(0.f);
  tween::Sequence seq = tween::Sequence::Create();
  seq.SetTarget(this);
  if (_popupRoot) {
    _popupRoot->transform().SetLocalScale({0, 0, 0});
    seq.Append(tween::DOScale(_popupRoot->transform(), 1.f, _animationTime));
  }
  if (CanvasGroup* group = GroupOf(_playNowRewardBtn)) seq.Append(tween::DOFade(*group, 1.f, _animationTime));
  seq.AppendInterval(kNotNowDelay);
  if (CanvasGroup* group = GroupOf(_notNowBtn)) seq.Append(tween::DOFade(*group, 1.f, _animationTime));
  if (_playNowRewardBtn) _playNowRewardBtn->onClick.AddListener(this, &NextPlayRoundPopup::OnPlayNow);
  if (_notNowBtn) _notNowBtn->onClick.AddListener(this, &NextPlayRoundPopup::OnNotNow);
}

void NextPlayRoundPopup::OnDisable() {
  if (_playNowRewardBtn) _playNowRewardBtn->onClick.RemoveAllListeners();
  if (_notNowBtn) _notNowBtn->onClick.RemoveAllListeners();
  tween::KillAll(true);
}

// Plays the next round's opening at once; the ad is offered but not waited for.
void NextPlayRoundPopup::OnPlayNow() { LevelSequence::StartNextRoundNow(); }

void NextPlayRoundPopup::OnNotNow() {
  gameObject().SetActive(false);
  if (_nextBtn) _nextBtn->SetActive(true);
}

ENGINE_COMPONENT(NextPlayRoundPopup) {
  Field("_playNowRewardBtn", &NextPlayRoundPopup::_playNowRewardBtn);
  Field("_notNowBtn", &NextPlayRoundPopup::_notNowBtn);
  Field("_popupRoot", &NextPlayRoundPopup::_popupRoot);
  Field("_animationTime", &NextPlayRoundPopup::_animationTime);
  Field("_nextBtn", &NextPlayRoundPopup::_nextBtn);
}
