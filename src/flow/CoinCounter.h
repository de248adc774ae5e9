#pragma once
// CoinCounter: the on-screen coin balance of a scene, and the one place that applies balance changes:
// every change is written to "coins" at once. Picked coins fly to it and add one each on landing.
#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class CoinCounter : public engine::Component {
 public:
  static constexpr float kFlySeconds = 0.5f;
  static constexpr float kFlyScale = 0.5f;
  static constexpr float kPulseScale = 1.5f;
  static constexpr float kPulseSeconds = 0.05f;

  // Configuration (scene data).
  engine::Ref<engine::Text> _cointCounter;
  engine::Ref<engine::RectTransform> _coinPivot;
  engine::Ref<engine::RectTransform> _coinCounterImage;
  engine::Ref<engine::Image> _coinTemplate;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpdateCoins(int valueToUpdate);
  void OnMoveCoin(engine::Vector3 screenPosition);
};
