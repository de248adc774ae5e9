/*
 * Offers the coin reward in two sizes and leaves for the next scene. OnEnable makes the buttons
 * transparent, finds the loader and parses the remote ad threshold; Show wires the clicks and
 * staggers the fades; either click raises the coin event, may ask for an ad, and goes through
 * Leave. No result of an ad is used, so the coins do not depend on one.
 */
#include "flow/NextLevelButtons.h"

#include <cctype>
#include <charconv>

#include "common/ActivityManager.h"
#include "common/CoinEventHandler.h"
#include "common/IInterstitialAds.h"
#include "common/IRewardedAds.h"
#include "flow/WindowButtons.h"
#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

using namespace engine;

int NextLevelButtons::LevelAdsThreshold(const std::string& value) {
  std::string_view text = value;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  int parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars takes no leading spaces and stops at the first character that does not fit, so the
  // end check matters: " 3 " gives 3 after the trimming, while "3.5", "3a", an empty text or a
  // value beyond int fall back.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    Debug::LogWarning("level_ads: remote value '" + value + "' is not a whole number; using " +
                      std::to_string(kLevelAdsFallback));
    return kLevelAdsFallback;
  }
  return parsed;
}

void NextLevelButtons::OnEnable() {
  WindowButtons::SetAlpha(_multiplyCoinsOnFinish, 0.f);
  WindowButtons::SetAlpha(_skipMultiPlyOnFinish, 0.f);
  _sceneLoader = FindObjectOfType<SceneLoader>();
  levelValue = Services::ProgressionAnalytics().GetRemoteConfigsValueAsString(LEVEL_ADS_KEY, LEVEL_ADS_DEFAULT);
  // Parsed once here: a bad remote value must not stop the player at the finish.
  _levelAds = LevelAdsThreshold(levelValue);
}

void NextLevelButtons::Show() {
  gameObject().SetActive(true);
  // They react at once, while still fading in; a second Show must not wire them twice.
  WindowButtons::ListenOnce(_multiplyCoinsOnFinish, this, &NextLevelButtons::OnMultiply);
  WindowButtons::ListenOnce(_skipMultiPlyOnFinish, this, &NextLevelButtons::OnSkip);
  tween::Sequence seq = tween::Sequence::Create();
  seq.SetTarget(this);
  seq.AppendInterval(kButtonDelay);
  WindowButtons::AppendFadeIn(seq, _multiplyCoinsOnFinish, _animationTime);
  // Local copies, so the callback needs nothing from this component; the button is tested when its
  // fade is done.
  Ref<Button> multiply = _multiplyCoinsOnFinish;
  const float pulse = _animationTime;
  seq.AppendCallback([multiply, pulse] {
    if (multiply) tween::DOScale(multiply->transform(), kPulseScale, pulse).SetLoops(-1, tween::LoopType::Yoyo);
  });
  seq.AppendInterval(kButtonDelay);
  WindowButtons::AppendFadeIn(seq, _skipMultiPlyOnFinish, _animationTime);
}

void NextLevelButtons::Hide() {
  gameObject().SetActive(false);
  if (_multiplyCoinsOnFinish) {
    _multiplyCoinsOnFinish->onClick.RemoveAllListeners();
    // The pulse loops forever and belongs to the button's transform, not to this component, so it
    // has to be killed here.
    tween::KillTweensOf(_multiplyCoinsOnFinish->transform());
  }
  if (_skipMultiPlyOnFinish) _skipMultiPlyOnFinish->onClick.RemoveAllListeners();
}

void NextLevelButtons::OnMultiply() {
  if (IRewardedAds* ads = IRewardedAds::Current()) ads->ShowRewardVideo(MULTIPLY_PLACEMENT, nullptr);
  CoinEventHandler::RaiseOnUpdateCoinValue(kMultipliedCoins);
  Leave();
}

void NextLevelButtons::OnSkip() {
  CoinEventHandler::RaiseOnUpdateCoinValue(kCoins);
  // The threshold is inclusive: with _levelAds at 3, level 2 skips the ad and level 3 asks for it
  // if a provider exists.
  if (ActivityManager::GetPlayerLevel() >= _levelAds)
    if (IInterstitialAds* ads = IInterstitialAds::Current()) ads->ShowInter(INTERSTITIAL_PLACEMENT);
  Leave();
}

void NextLevelButtons::Leave() {
  if (_sceneLoader) _sceneLoader->LoadNextScene();
  // Hiding removes the click listeners, so further clicks cannot pay the coins again.
  Hide();
}

ENGINE_COMPONENT(NextLevelButtons) {
  Field("_multiplyCoinsOnFinish", &NextLevelButtons::_multiplyCoinsOnFinish);
  Field("_skipMultiPlyOnFinish", &NextLevelButtons::_skipMultiPlyOnFinish);
  Field("_animationTime", &NextLevelButtons::_animationTime);
  Field("levelValue", &NextLevelButtons::levelValue);
  Method("Show", &NextLevelButtons::Show);
  Method("Hide", &NextLevelButtons::Hide);
}
