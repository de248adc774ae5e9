/*
 * Runs the shop screen as an open or closed state, with button listeners, ad events and slide
 * animations switched together. Open and Close mirror each other, so a listener or tween added to
 * one needs its counterpart in the other. Coins change in two places, both through
 * CoinEventHandler: UnlockNewItem takes the price, and OnAdHidden pays the reward once
 * OnRewardReceived has marked the ad as watched. Start must run before Open, because it looks up
 * the settings button that Open hides.
 */
#include "wardrobe/ShopManager.h"

#include "common/CoinEventHandler.h"
#include "common/IRewardedAds.h"
#include "common/ShopActivity.h"
#include "common/ShopEventHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void ShopManager::Start() {
  _backBtnObj = GameObject::Find(SETTINGS_BUTTON);
  LetTaps(false);
}

void ShopManager::LetTaps(bool open) {
  // The closed shop's controls wait off-screen: nobody can tap them there.
  if (auto* group = GetComponent<CanvasGroup>()) {
    // Both switches are needed: the first stops the controls from reacting, the second lets taps
    // pass through to whatever lies behind the shop.
    group->SetInteractable(open);
    group->SetBlocksRaycasts(open);
  }
}

void ShopManager::OnDisable() {
  // A shop left open when the scene goes must not pay for later ads.
  ListenToAds(false);
}

Button* ShopManager::ButtonOf(const Ref<RectTransform>& rect) const {
  return rect ? rect->GetComponent<Button>() : nullptr;
}

void ShopManager::ListenToAds(bool listen) {
  // Close and OnDisable can both ask to stop, and Open asks to start; comparing with the current
  // state keeps each handler subscribed at most once. After a Close, the call from OnDisable
  // therefore ends here.
  if (listen == _listening) return;
  _listening = listen;
  IMediation& mediation = Services::Mediation();
  if (listen) {
    mediation.OnRewardedAdReceivedRewardEvent.Subscribe(this, &ShopManager::OnRewardReceived);
    mediation.OnRewardedAdHiddenEvent.Subscribe(this, &ShopManager::OnAdHidden);
  } else {
    mediation.OnRewardedAdReceivedRewardEvent.Unsubscribe(this, &ShopManager::OnRewardReceived);
    mediation.OnRewardedAdHiddenEvent.Unsubscribe(this, &ShopManager::OnAdHidden);
  }
}

void ShopManager::Open() {
  if (_open) return;
  _open = true;
  // Taps are let in at once, while the controls are still sliding. Close likewise blocks them
  // before its animation starts, so with a canvas group a button on its way out can no longer be
  // pressed.
  LetTaps(true);
  ListenToAds(true);
  if (_backBtnObj) {
    _backBtnObj->SetActive(false);
    if (Button* back = ButtonOf(_backBtn)) back->onClick.AddListener(this, &ShopManager::Close);
  }
  for (const Ref<Button>& page : _nextBtns)
    if (page) page->onClick.AddListener(this, &ShopManager::FlipPages);
  if (Button* unlock = ButtonOf(_randomUnlockBtnRect)) unlock->onClick.AddListener(this, &ShopManager::UnlockNewItem);
  if (Button* rewarded = ButtonOf(_rewardedBtnRect)) rewarded->onClick.AddListener(this, &ShopManager::ShowRewarded);

  const float t = _animationTime;
  // These targets are the on-screen places; Close sends the same objects back to -200, -1500 and
  // -500 and fades the two sprites to 0. Both directions take _animationTime seconds.
  if (_backBtn) tween::DOAnchorPosX(*_backBtn, 50.f, t);
  if (_itemsRoot) tween::DOAnchorPosX(*_itemsRoot, 0.f, t);
  if (_randomUnlockBtnRect) tween::DOAnchorPosY(*_randomUnlockBtnRect, 50.f, t);
  if (_rewardedBtnRect) tween::DOAnchorPosY(*_rewardedBtnRect, 50.f, t);
  if (_backGround) tween::DOFade(*_backGround, 1.f, t);
  if (_podium) tween::DOFade(*_podium, 1.f, t);
}

void ShopManager::Close() {
  if (!_open) return;
  _open = false;
  LetTaps(false);
  if (_backBtnObj) _backBtnObj->SetActive(true);
  ListenToAds(false);
  if (Button* back = ButtonOf(_backBtn)) back->onClick.RemoveListener(this, &ShopManager::Close);
  for (const Ref<Button>& page : _nextBtns)
    if (page) page->onClick.RemoveListener(this, &ShopManager::FlipPages);
  if (Button* unlock = ButtonOf(_randomUnlockBtnRect))
    unlock->onClick.RemoveListener(this, &ShopManager::UnlockNewItem);
  if (Button* rewarded = ButtonOf(_rewardedBtnRect)) rewarded->onClick.RemoveListener(this, &ShopManager::ShowRewarded);

  const float t = _animationTime;
  if (_backBtn) tween::DOAnchorPosX(*_backBtn, -200.f, t);
  if (_itemsRoot) tween::DOAnchorPosX(*_itemsRoot, -1500.f, t);
  if (_randomUnlockBtnRect) tween::DOAnchorPosY(*_randomUnlockBtnRect, -500.f, t);
  if (_rewardedBtnRect) tween::DOAnchorPosY(*_rewardedBtnRect, -500.f, t);
  if (_backGround) tween::DOFade(*_backGround, 0.f, t);
  if (_podium) tween::DOFade(*_podium, 0.f, t);
}

// Inverts every panel instead of tracking a page number, so paging works only if the scene starts
// with the right panels active. With A on and B off, one press shows B and the next shows A again.
// Close does not touch the panels, so the shop reopens on the page it was left on.
void ShopManager::FlipPages() {
  for (const Ref<GameObject>& page : _shopPanels)
    if (page) page->SetActive(!page->activeSelf());
}

void ShopManager::ShowRewarded() {
  if (IRewardedAds* ads = IRewardedAds::Current()) ads->ShowRewardVideo(REWARDED_PLACEMENT, nullptr);
}

void ShopManager::UnlockNewItem() {
  // Exactly 250 coins are enough; with 249 nothing happens.
  if (ShopActivity::GetCoinsValue() < kUnlockPrice) return;
  ShopItem* next = nullptr;
  for (const Ref<ShopItem>& cell : _shopItems)
    if (cell && cell->ItemType() != ItemType::Empty && cell->IsLocked()) {
      next = cell.get();
      break;
    }
  // Nothing left to buy: the coins stay where they are.
  if (!next) {
    ShopActivity::AllItemUnlocked();
    return;
  }
  // The coins are taken only after a locked cell has been found, so a payment always has an item
  // to go with it.
  CoinEventHandler::RaiseOnUpdateCoinValue(-kUnlockPrice);
  next->UnlockLook();
  // IsLocked reads ShopActivity and not the cell's look, so it is this call, not UnlockLook, that
  // keeps the next purchase from choosing the same cell.
  ShopActivity::UnlockItem(next->ItemType());
  ShopActivity::AllItemUnlocked();
}

// Only notes that the reward was earned; the coins follow when the ad is hidden. An ad closed
// early leaves the flag false and pays nothing.
void ShopManager::OnRewardReceived(const std::string&, const AdReward&, const AdInfo&) { _rewardedWatch = true; }

void ShopManager::OnAdHidden(const std::string&, const AdInfo&) {
  if (!_rewardedWatch) return;
  // Cleared before paying, so one reward pays once even if another hidden event follows.
  _rewardedWatch = false;
  CoinEventHandler::RaiseOnUpdateCoinValue(kRewardCoins);
}

void CameraShop::Start() {
  if (Camera* camera = Camera::main()) _camera = &camera->transform();
}
void CameraShop::OnEnable() { ShopEventHandler::onShopOpen.Subscribe(this, &CameraShop::OnShopOpen); }
void CameraShop::OnDisable() { ShopEventHandler::onShopOpen.Unsubscribe(this, &CameraShop::OnShopOpen); }

// Open, Close and UnlockNewItem can be reached by name; FlipPages and ShowRewarded are wired only
// by Open.
ENGINE_COMPONENT(ShopManager) {
  Field("_shopItems", &ShopManager::_shopItems);
  Field("_backBtn", &ShopManager::_backBtn);
  Field("_itemsRoot", &ShopManager::_itemsRoot);
  Field("_randomUnlockBtnRect", &ShopManager::_randomUnlockBtnRect);
  Field("_rewardedBtnRect", &ShopManager::_rewardedBtnRect);
  Field("_backGround", &ShopManager::_backGround);
  Field("_podium", &ShopManager::_podium);
  Field("_nextBtns", &ShopManager::_nextBtns);
  Field("_shopPanels", &ShopManager::_shopPanels);
  Field("_animationTime", &ShopManager::_animationTime);
  Method("Open", &ShopManager::Open);
  Method("Close", &ShopManager::Close);
  Method("UnlockNewItem", &ShopManager::UnlockNewItem);
}

ENGINE_COMPONENT(CameraShop) { Field("_cameraShopPosition", &CameraShop::_cameraShopPosition); }
