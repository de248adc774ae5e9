#pragma once
// MenuShopFinish: the after-level dialogue on the finished screen. In the life-choice levels the
// choice comes first (and after a birth the name); then the coin reward with the gift progress, and
// either the gift or the next-level buttons.
#include <vector>

#include "flow/CharacterNamePanel.h"
#include "flow/ChoiceButtons.h"
#include "flow/GiftFillImage.h"
#include "flow/GiftOpenButtons.h"
#include "flow/MenuShopItem.h"
#include "flow/NextLevelButtons.h"
#include "flow/SceneLoader.h"
#include "platform/core/Core.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

class MenuShopFinish : public engine::Component {
 public:
  static constexpr float kGiftOpensAbove = 0.95f;

  // Configuration (scene data).
  engine::Ref<engine::CanvasGroup> _giftFilledMenu;  // the reward panel
  engine::Ref<engine::Text> _coinsCount;
  engine::Ref<engine::Text> _coinsCountMultiplyed;
  engine::Ref<GiftFillImage> _giftFillImage;
  engine::Ref<GiftOpenButtons> _giftOpenButtons;
  engine::Ref<NextLevelButtons> _nextLevelButtons;
  engine::Ref<CharacterNamePanel> _characterNamePanel;
  engine::Ref<ChoiceButtons> _choiceButtons;
  engine::Ref<SceneLoader> _sceneLoader;
  float _animationTime = 1.f;
  std::vector<engine::Ref<MenuShopItem>> _menuShopItems;

  void ShowFinishMenu();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChoicePanel();
  void OnChooseName() { ShowFinishMenu(); }
  void OpenGift();
};
