#pragma once
// CoinTapAds: a 3D coin in a level that the player may tap for a rewarded ad worth 100 coins. It may
// turn about its other axes but never rolls; once rewarded it goes away.
#include <functional>
#include <string>

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"

class CoinTapAds : public engine::Component {
 public:
  static inline const std::string PLACEMENT = "moving_coin_click";
  static constexpr int kRewardCoins = 100;
  static constexpr float kTapRayLength = 100.f;

  // Grants the reward; runs only when the rewarded ad grants it.
  std::function<void()> onClickCoin;

  void Awake() override;
  void Update() override;

 private:
  bool TappedThisFrame() const;

  engine::Ref<engine::Collider> _coinClickBtn;  // the collider on the coin's own object
};
