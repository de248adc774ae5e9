#include "flow/NextLevelButtons.h"

#include <cctype>
#include <charconv>

#include "flow/ActivityManager.h"
#include "flow/CoinEventHandler.h"
#include "flow/IInterstitialAds.h"
#include "flow/IRewardedAds.h"
#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
CanvasGroup* GroupOf(const Ref<Button>& button) { return button ? button->GetComponent<CanvasGroup>() : nullptr; }

void SetAlpha(const Ref<Button>& button, float alpha) {
  if (CanvasGroup* group = GroupOf(button)) group->SetAlpha(alpha);
}
}  // namespace

int NextLevelButtons::LevelAdsThreshold(const std::string& value) {
  std::string_view text = value;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  int parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    Debug::LogWarning("level_ads: remote value '" + value + "' is not a whole number; using " +
                      std::to_string(kLevelAdsFallback));
    return kLevelAdsFallback;
  }
  return parsed;
}

void NextLevelButtons::OnEnable() {
  SetAlpha(_multiplyCoinsOnFinish, 0.f);
  SetAlpha(_skipMultiPlyOnFinish, 0.f);
  _sceneLoader = FindObjectOfType<SceneLoader>();
  levelValue = Services::ProgressionAnalytics().GetRemoteConfigsValueAsString(LEVEL_ADS_KEY, LEVEL_ADS_DEFAULT);
  // Parsed once here: a bad remote value must not stop the player at the finish.
  _levelAds = LevelAdsThreshold(levelValue);
}

void NextLevelButtons::Show() {
  gameObject().SetActive(true);
  // They react at once, while still fading in; a second Show must not wire them twice.
  if (_multiplyCoinsOnFinish) {
    _multiplyCoinsOnFinish->onClick.RemoveListener(this, &NextLevelButtons::OnMultiply);
    _multiplyCoinsOnFinish->onClick.AddListener(this, &NextLevelButtons::OnMultiply);
  }
  if (_skipMultiPlyOnFinish) {
    _skipMultiPlyOnFinish->onClick.RemoveListener(this, &NextLevelButtons::OnSkip);
    _skipMultiPlyOnFinish->onClick.AddListener(this, &NextLevelButtons::OnSkip);
  }
  tween::Sequence seq = tween::Sequence::Create();
  seq.SetTarget(this);
  seq.AppendInterval(kButtonDelay);
  if (CanvasGroup* group = GroupOf(_multiplyCoinsOnFinish)) seq.Append(tween::DOFade(*group, 1.f, _animationTime));
  Ref<Button> multiply = _multiplyCoinsOnFinish;
  const float pulse = _animationTime;
  seq.AppendCallback([multiply, pulse] {
    if (multiply)
      tween::DOScale(multiply->transform(), kPulseScale, pulse).SetLoops(-1, tween::LoopType::Yoyo);
  });
  seq.AppendInterval(kButtonDelay);
  if (CanvasGroup* group = GroupOf(_skipMultiPlyOnFinish)) seq.Append(tween::DOFade(*group, 1.f, _animationTime));
}

void NextLevelButtons::Hide() {
  gameObject().SetActive(false);
  if (_multiplyCoinsOnFinish) {
    _multiplyCoinsOnFinish->onClick.RemoveAllListeners();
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
  if (ActivityManager::GetPlayerLevel() >= _levelAds)
    if (IInterstitialAds* ads = IInterstitialAds::Current()) ads->ShowInter(INTERSTITIAL_PLACEMENT);
  Leave();
}

void NextLevelButtons::Leave() {
  if (_sceneLoader) _sceneLoader->LoadNextScene();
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
