#pragma once
// RateUsPopup: the rate-us window. Each time it is shown (its object activated) it pops in and fills
// its stars one after another; its store button opens the game's store page, and both buttons close it.
#include <vector>

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class RateUsPopup : public engine::Component {
 public:
  static inline const std::string STORE_LINK_PREFIX = "market://details?id=";
  static constexpr float kBackgroundAlpha = 0.7f;
  static constexpr float kStarPulseScale = 1.2f;

  // Configuration (scene data).
  std::vector<engine::Ref<engine::Image>> _starFills;
  engine::Ref<engine::RectTransform> _rateUsPopup;
  engine::Ref<engine::Image> _rateUsBG;
  float _animationTime = 0.2f;
  engine::Ref<engine::Button> _storeBtn;
  engine::Ref<engine::Button> _closeBtn;

  void OnEnable() override;
  void OnDisable() override;

  // The running pop-in animation (inactive once it has played).
  engine::tween::Sequence animation() const { return sequence_; }
  // "market://details?id=" and the store package of the build settings.
  static std::string StoreLink();

 private:
  void OpenStore();
  void Close();

  engine::tween::Sequence sequence_;
};
