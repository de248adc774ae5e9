/*
 * Plays the rate-us window's opening animation whenever its object is activated and wires its two
 * buttons for as long as it stays active. OnEnable resets the visuals, builds one sequence and
 * adds the listeners; OnDisable kills the sequence and removes them, so the two must stay paired.
 * Both buttons end in Close, which deactivates the object.
 */
#include "ads/RateUsPopup.h"

#include "platform/core/Reflection.h"
#include "platform/services/BuildSettings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

std::string RateUsPopup::StoreLink() {
  if (!BuildSettings::loaded()) return {};
  return STORE_LINK_PREFIX + BuildSettings::Get().storePackageId;
}

void RateUsPopup::OnEnable() {
  // Every showing plays from zero.
  if (_rateUsPopup) _rateUsPopup->transform().SetLocalScale({0, 0, 0});
  for (const Ref<Image>& star : _starFills)
    if (star) star->SetFillAmount(0.f);
  if (_rateUsBG) _rateUsBG->SetAlpha(0.f);

  const float t = _animationTime;
  sequence_ = tween::Sequence::Create();
  sequence_.SetTarget(&gameObject());
  // Without a popup an equal pause takes its place, so the background fade still has a step to
  // join and the stars start at the same moment.
  if (_rateUsPopup)
    sequence_.Append(tween::DOScale(_rateUsPopup->transform(), 1.f, t));
  else
    sequence_.AppendInterval(t);
  if (_rateUsBG) sequence_.Join(tween::DOFade(*_rateUsBG, kBackgroundAlpha, t));
  for (const Ref<Image>& star : _starFills) {
    if (!star) continue;
    sequence_.Append(tween::DOFillAmount(*star, 1.f, t));
    // Two yoyo loops of t / 2 swell the star's parent and shrink it back within the star's own
    // fill: at t = 0.2, 0.1 s up and 0.1 s down.
    if (Transform* parent = star->transform().parent())
      sequence_.Join(tween::DOScale(*parent, kStarPulseScale, t / 2.f).SetLoops(2, tween::LoopType::Yoyo));
  }

  if (_storeBtn) _storeBtn->onClick.AddListener(this, &RateUsPopup::OpenStore);
  if (_closeBtn) _closeBtn->onClick.AddListener(this, &RateUsPopup::Close);
}

void RateUsPopup::OnDisable() {
  // A pop-in still running would carry on into the next showing.
  if (sequence_.IsActive()) sequence_.Kill();
  if (_storeBtn) _storeBtn->onClick.RemoveAllListeners();
  if (_closeBtn) _closeBtn->onClick.RemoveAllListeners();
}

void RateUsPopup::OpenStore() {
  // The link is empty when no build settings are loaded; the button then just closes the window.
  const std::string link = StoreLink();
  if (!link.empty()) Application::OpenURL(link);
  Close();
}

void RateUsPopup::Close() { gameObject().SetActive(false); }

ENGINE_COMPONENT(RateUsPopup) {
  Field("_starFills", &RateUsPopup::_starFills);
  Field("_rateUsPopup", &RateUsPopup::_rateUsPopup);
  Field("_rateUsBG", &RateUsPopup::_rateUsBG);
  Field("_animationTime", &RateUsPopup::_animationTime);
  Field("_storeBtn", &RateUsPopup::_storeBtn);
  Field("_closeBtn", &RateUsPopup::_closeBtn);
}
