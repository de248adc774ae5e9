#pragma once
// NextLevelButtons: the finish menu's way out: take 100 coins with a rewarded-ad offer, or 20 coins
// (with an interstitial from the level "level_ads" on). Both leave for the age screen at once.
#include <string>

#include "flow/IWindow.h"
#include "flow/SceneLoader.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"

class NextLevelButtons : public engine::Component, public IWindow {
 public:
  static inline const std::string LEVEL_ADS_KEY = "level_ads";
  static inline const std::string LEVEL_ADS_DEFAULT = "3";
  static constexpr int kLevelAdsFallback = 3;
  static inline const std::string MULTIPLY_PLACEMENT = "coin_multiply_on_finish";
  static inline const std::string INTERSTITIAL_PLACEMENT = "level_completed";
  static constexpr int kMultipliedCoins = 100;
  static constexpr int kCoins = 20;
  static constexpr float kButtonDelay = 2.f;
  static constexpr float kPulseScale = 1.1f;

  // Configuration (scene data).
  engine::Ref<engine::Button> _multiplyCoinsOnFinish;
  engine::Ref<engine::Button> _skipMultiPlyOnFinish;
  float _animationTime = 0.5f;
  std::string levelValue;  // the remote "level_ads", read when the buttons become active

  // The first player level with an interstitial after a level: a remote value that is not a whole
  // number counts as the default, 3.
  static int LevelAdsThreshold(const std::string& value);

  void Show() override;
  void Hide() override;

  void OnEnable() override;

 private:
  void OnMultiply();
  void OnSkip();
  void Leave();

  engine::Ref<SceneLoader> _sceneLoader;
  int _levelAds = kLevelAdsFallback;
};
