/*
 * Picks a random locked item, reveals its picture, and turns the player's answer into an unlock or
 * a pass. ShowGift makes the draw and keeps the index in _randomNumber, which OnGet reads later;
 * Show wires the buttons and fades them in, so ShowGift should run first. Both answers zero the
 * saved fill, load the next scene and hide the window.
 */
#include "flow/GiftOpenButtons.h"

#include "common/IRewardedAds.h"
#include "common/ShopActivity.h"
#include "flow/WindowButtons.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void GiftOpenButtons::OnEnable() {
  WindowButtons::SetAlpha(_getGiftBtn, 0.f);
  WindowButtons::SetAlpha(_skipGiftBtn, 0.f);
  _sceneLoader = FindObjectOfType<SceneLoader>();
}

void GiftOpenButtons::ShowGift() {
  // The previous draw is cleared first, so that the early return below leaves -1 and OnGet then
  // unlocks nothing.
  _unlockedItems.clear();
  _randomNumber = -1;
  for (const Ref<GameObject>& ray : _glowRays) {
    if (!ray) continue;
    ray->SetActive(true);
    // Linear easing with incremental loops joins the turns without a pause: 360 degrees in 10
    // seconds is a steady 36 per second.
    tween::DORotate(ray->transform(), {0.f, 0.f, -360.f}, kRaySpinSeconds, tween::RotateMode::FastBeyond360)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Incremental);
  }
  for (std::size_t i = 0; i < _menuShopItems.size(); ++i)
    if (_menuShopItems[i] && !ShopActivity::CheckItem(_menuShopItems[i]->ItemType()))
      _unlockedItems.push_back(static_cast<int>(i));
  if (_unlockedItems.empty()) return;
  // The draw runs over the locked entries and is then mapped back: with _unlockedItems {1, 4, 5},
  // r = 1 gives item 4. The upper bound has to be exclusive, or r could equal the size.
  const int r = Random::Range(0, static_cast<int>(_unlockedItems.size()));
  _randomNumber = _unlockedItems[static_cast<std::size_t>(r)];
  Transform& picture = _menuShopItems[static_cast<std::size_t>(_randomNumber)]->transform();
  picture.gameObject().SetActive(true);
  picture.SetLocalScale({0, 0, 0});
  tween::DOScale(picture, 1.f, _animationTime);
}

void GiftOpenButtons::Show() {
  gameObject().SetActive(true);
  // Both react at once, while still fading in; a second Show must not wire them twice.
  WindowButtons::ListenOnce(_getGiftBtn, this, &GiftOpenButtons::OnGet);
  WindowButtons::ListenOnce(_skipGiftBtn, this, &GiftOpenButtons::OnSkip);
  tween::Sequence seq = tween::Sequence::Create();
  seq.SetTarget(this);
  WindowButtons::AppendFadeIn(seq, _getGiftBtn, _animationTime);
  // The wait follows the first fade, so with _animationTime at 0.5 the skip button starts to
  // appear about 2.5 seconds in.
  seq.AppendInterval(kSkipDelay);
  WindowButtons::AppendFadeIn(seq, _skipGiftBtn, _animationTime);
}

void GiftOpenButtons::Hide() {
  gameObject().SetActive(false);
  if (_getGiftBtn) _getGiftBtn->onClick.RemoveAllListeners();
  if (_skipGiftBtn) _skipGiftBtn->onClick.RemoveAllListeners();
}

void GiftOpenButtons::OnGet() {
  ShopActivity::SetFillAmount(0.f);
  if (IRewardedAds* ads = IRewardedAds::Current()) ads->ShowRewardVideo(GIFT_PLACEMENT, nullptr);
  // The item is the player's whether or not an ad was shown.
  if (_randomNumber >= 0 && _menuShopItems[static_cast<std::size_t>(_randomNumber)]) {
    const ItemType item = _menuShopItems[static_cast<std::size_t>(_randomNumber)]->ItemType();
    ShopActivity::UnlockItem(item);
    ShopActivity::SaveActiveWear(static_cast<int>(item));
  }
  if (_sceneLoader) _sceneLoader->LoadNextScene();
  Hide();
}

void GiftOpenButtons::OnSkip() {
  ShopActivity::SetFillAmount(0.f);
  if (_sceneLoader) _sceneLoader->LoadNextScene();
  Hide();
}

ENGINE_COMPONENT(GiftOpenButtons) {
  Field("_getGiftBtn", &GiftOpenButtons::_getGiftBtn);
  Field("_skipGiftBtn", &GiftOpenButtons::_skipGiftBtn);
  Field("_animationTime", &GiftOpenButtons::_animationTime);
  Field("_menuShopItems", &GiftOpenButtons::_menuShopItems);
  Field("_glowRays", &GiftOpenButtons::_glowRays);
  Method("ShowGift", &GiftOpenButtons::ShowGift);
  Method("Show", &GiftOpenButtons::Show);
  Method("Hide", &GiftOpenButtons::Hide);
}
