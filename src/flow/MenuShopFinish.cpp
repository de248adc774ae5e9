/*
 * Steps through the dialogue after a level. OnEnable opens the choice buttons in life-choice
 * scenes and the reward elsewhere; the choice and name events later lead to ShowFinishMenu. That
 * method advances the saved gift fill and picks the last step, the gift or the next-level buttons.
 * The fill lives in ShopActivity, so it carries over from one level to the next.
 */
#include "flow/MenuShopFinish.h"

#include "common/GameEventHandler.h"
#include "common/SceneNames.h"
#include "common/ShopActivity.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
// The choice levels whose choice is accepted straight into the reward; the births name the child first.
constexpr std::array<std::string_view, 4> kChoiceToReward = {SceneNames::CHOOSE_STYLE, SceneNames::CHOOSE_HOUSE,
                                                             SceneNames::CHOOSE_CAR, SceneNames::CHOOSE_YOUR_LOVE};
}  // namespace

void MenuShopFinish::OnEnable() {
  for (const Ref<MenuShopItem>& item : _menuShopItems)
    if (item) item->gameObject().SetActive(false);
  // A fill above 0.95 here is a full bar left from an earlier finish, such as one where the gift
  // did not open, so the count starts again from 0.
  if (ShopActivity::GetFillAmount() > kGiftOpensAbove) ShopActivity::SetFillAmount(0.f);
  if (SceneNames::IsOneOf(SceneManager::GetActiveScene().name(), SceneNames::LIFE_CHOICE_SCENES)) {
    if (_choiceButtons) _choiceButtons->Show();
  } else {
    ShowFinishMenu();
  }
  GameEventHandler::onChoicePanel.Subscribe(this, &MenuShopFinish::OnChoicePanel);
  GameEventHandler::onChooseName.Subscribe(this, &MenuShopFinish::OnChooseName);
}

void MenuShopFinish::OnDisable() {
  GameEventHandler::onChoicePanel.Unsubscribe(this, &MenuShopFinish::OnChoicePanel);
  GameEventHandler::onChooseName.Unsubscribe(this, &MenuShopFinish::OnChooseName);
}

void MenuShopFinish::OnChoicePanel() {
  const std::string& scene = SceneManager::GetActiveScene().name();
  // Choices in kChoiceToReward go straight to the reward; birth scenes open the name panel and
  // reach the reward through onChooseName. Other scenes ignore the event.
  if (SceneNames::IsOneOf(scene, kChoiceToReward))
    ShowFinishMenu();
  else if (SceneNames::IsOneOf(scene, SceneNames::BIRTH_SCENES) && _characterNamePanel)
    _characterNamePanel->Show();
}

void MenuShopFinish::ShowFinishMenu() {
  const bool allUnlocked = ShopActivity::AllItemUnlocked();
  if (_giftFillImage) {
    if (allUnlocked)
      _giftFillImage->Hide();
    else
      _giftFillImage->Show();
  }
  if (_giftFilledMenu) {
    _giftFilledMenu->gameObject().SetActive(true);
    tween::DOFade(*_giftFilledMenu, 1.f, _animationTime);
  }
  if (_coinsCount) _coinsCount->SetText("20");
  if (_coinsCountMultiplyed) _coinsCountMultiplyed->SetText("100");

  // Read right after Show has put the bar at the saved fill: 0.5 gives 0.75 and the next-level
  // buttons, 0.75 gives 1.0 and the gift. A further run would store another quarter, so this
  // method should run once per finish.
  const float progress = _giftFillImage ? _giftFillImage->GiftFillAmount()
                                        : ShopActivity::GetFillAmount() + GiftFillImage::kStep;
  ShopActivity::SetFillAmount(progress);
  if (progress > kGiftOpensAbove && !allUnlocked && _giftFillImage && _giftOpenButtons) {
    OpenGift();
    return;
  }
  if (_nextLevelButtons) _nextLevelButtons->Show();
}

void MenuShopFinish::OpenGift() {
  Ref<GiftFillImage> gift = _giftFillImage;
  Ref<GiftOpenButtons> buttons = _giftOpenButtons;
  // Captures references by value instead of this, so each can be tested when the shrink ends.
  // ShowGift precedes Show so that the item is drawn before the get button can be clicked.
  auto reveal = [gift, buttons] {
    if (gift) gift->SetGiftFillAmount(0.f);
    if (buttons) {
      buttons->ShowGift();
      buttons->Show();
    }
  };
  // The caller has already checked _giftFillImage. Shrinking takes 2 seconds at the default
  // _animationTime of 1; without a root the gift is revealed at once.
  if (RectTransform* root = _giftFillImage->GiftRoot())
    tween::DOScale(root->transform(), 0.f, 2.f * _animationTime).OnComplete(reveal);
  else
    reveal();
}

ENGINE_COMPONENT(MenuShopFinish) {
  Field("_giftFilledMenu", &MenuShopFinish::_giftFilledMenu);
  Field("_coinsCount", &MenuShopFinish::_coinsCount).Min(0);
  Field("_coinsCountMultiplyed", &MenuShopFinish::_coinsCountMultiplyed);
  Field("_giftFillImage", &MenuShopFinish::_giftFillImage);
  Field("_giftOpenButtons", &MenuShopFinish::_giftOpenButtons);
  Field("_nextLevelButtons", &MenuShopFinish::_nextLevelButtons);
  Field("_characterNamePanel", &MenuShopFinish::_characterNamePanel);
  Field("_choiceButtons", &MenuShopFinish::_choiceButtons);
  Field("_sceneLoader", &MenuShopFinish::_sceneLoader);
  Field("_animationTime", &MenuShopFinish::_animationTime);
  Field("_menuShopItems", &MenuShopFinish::_menuShopItems);
  Method("ShowFinishMenu", &MenuShopFinish::ShowFinishMenu);
}
