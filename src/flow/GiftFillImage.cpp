/*
 * Shows the saved gift fill and animates the bar and its label one kStep beyond it. Show reads the
 * stored fill but does not store the new one; the caller takes the target from GiftFillAmount and
 * saves it. That call belongs right after Show, while the bar still stands at the saved fill.
 */
#include "flow/GiftFillImage.h"

#include <cmath>

#include "common/ShopActivity.h"
#include "flow/DOTweenEx.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

// With a saved 0.5 just set by Show this gives 0.75; once the tween has moved the bar, the result
// is higher.
float GiftFillImage::GiftFillAmount() const {
  return (_giftFillProgress ? _giftFillProgress->fillAmount() : 0.f) + kStep;
}

void GiftFillImage::SetGiftFillAmount(float value) {
  if (_giftFillProgress) _giftFillProgress->SetFillAmount(value);
}

int GiftFillImage::Percent(float progress) {
  // A hair above the product, so that a stored 0.7 reads 70 and not 69.
  return static_cast<int>(std::floor(progress * 100.f + 1e-3f));
}

void GiftFillImage::OnEnable() {
  // MenuShopFinish shrinks this root to nothing before the gift opens, so it must regain full size
  // here to be visible again.
  if (_giftRoot) _giftRoot->transform().SetLocalScale({1, 1, 1});
}

void GiftFillImage::Show() {
  gameObject().SetActive(true);
  const float fill = ShopActivity::GetFillAmount();
  if (_giftFillText) _giftFillText->SetText(DOTweenEx::DefaultText(fill * 100.f));
  if (_giftFillProgress) _giftFillProgress->SetFillAmount(fill);
  if (_giftRoot)
    tween::DOShakeRotation(_giftRoot->transform(), 2.f, 5.f, 1, 5.f, true).SetLoops(10, tween::LoopType::Yoyo);
  if (_giftFillProgress) tween::DOFillAmount(*_giftFillProgress, fill + kStep, _animationTime);
  if (_giftFillText) DOTweenEx::DOTextInt(*_giftFillText, Percent(fill), Percent(fill + kStep), _animationTime);
}

void GiftFillImage::Hide() { gameObject().SetActive(false); }

ENGINE_COMPONENT(GiftFillImage) {
  Field("_giftFillProgress", &GiftFillImage::_giftFillProgress);
  Field("_giftFillText", &GiftFillImage::_giftFillText);
  Field("_giftRoot", &GiftFillImage::_giftRoot);
  Field("_animationTime", &GiftFillImage::_animationTime);
}
