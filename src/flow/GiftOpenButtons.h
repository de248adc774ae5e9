#pragma once
// GiftOpenButtons: the gift reveal of the finish menu. It draws one wardrobe item that is still locked
// and offers it: "get" unlocks and wears it (with a rewarded-ad offer that is not waited for), "skip"
// leaves it. Both reset the gift progress and leave for the age screen.
#include <string>
#include <vector>

#include "flow/IWindow.h"
#include "flow/MenuShopItem.h"
#include "flow/SceneLoader.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"

class GiftOpenButtons : public engine::Component, public IWindow {
 public:
  static inline const std::string GIFT_PLACEMENT = "get_gift_on_finish";
  static constexpr float kRaySpinSeconds = 10.f;
  static constexpr float kSkipDelay = 2.f;

  // Configuration (scene data).
  engine::Ref<engine::Button> _getGiftBtn;
  engine::Ref<engine::Button> _skipGiftBtn;
  float _animationTime = 0.5f;
  std::vector<engine::Ref<MenuShopItem>> _menuShopItems;
  std::vector<engine::Ref<engine::GameObject>> _glowRays;

  // Draws the gift among the locked items and shows its picture. With nothing locked nothing is drawn.
  void ShowGift();
  void Show() override;
  void Hide() override;

  // Index into _menuShopItems of the drawn item; -1 when none.
  int randomNumber() const { return _randomNumber; }
  const std::vector<int>& unlockedItems() const { return _unlockedItems; }

  void OnEnable() override;

 private:
  void OnGet();
  void OnSkip();

  engine::Ref<SceneLoader> _sceneLoader;
  std::vector<int> _unlockedItems;  // indices of the items still locked
  int _randomNumber = -1;
};
