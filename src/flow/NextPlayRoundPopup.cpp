/*
 * Reveals a popup step by step when its object is enabled and connects its two buttons until it is
 * disabled. OnEnable hides the parts, queues their entrance on one tween sequence and adds the
 * listeners; OnDisable takes the listeners off, so that enabling the popup again does not make a
 * tap count twice. Refusing swaps the popup for _nextBtn, while accepting hands control to
 * LevelSequence.
 */
#include "flow/NextPlayRoundPopup.h"

#include "flow/LevelSequence.h"
#include "flow/WindowButtons.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void NextPlayRoundPopup::OnEnable() {
  WindowButtons::SetAlpha(_playNowRewardBtn, 0.f);
  WindowButtons::SetAlpha(_notNowBtn, 0.f);
  tween::Sequence seq = tween::Sequence::Create();
  seq.SetTarget(this);
  if (_popupRoot) {
    _popupRoot->transform().SetLocalScale({0, 0, 0});
    seq.Append(tween::DOScale(_popupRoot->transform(), 1.f, _animationTime));
  }
  WindowButtons::AppendFadeIn(seq, _playNowRewardBtn, _animationTime);
  // With an _animationTime of 0.5 the root and the first button take 0.5 s each, so the second
  // button starts to fade in at 3 s.
  seq.AppendInterval(kNotNowDelay);
  WindowButtons::AppendFadeIn(seq, _notNowBtn, _animationTime);
  if (_playNowRewardBtn) _playNowRewardBtn->onClick.AddListener(this, &NextPlayRoundPopup::OnPlayNow);
  if (_notNowBtn) _notNowBtn->onClick.AddListener(this, &NextPlayRoundPopup::OnNotNow);
}

void NextPlayRoundPopup::OnDisable() {
  if (_playNowRewardBtn) _playNowRewardBtn->onClick.RemoveAllListeners();
  if (_notNowBtn) _notNowBtn->onClick.RemoveAllListeners();
  // This reaches every running tween, not just the sequence made in OnEnable.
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
