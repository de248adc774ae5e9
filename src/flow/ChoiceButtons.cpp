#include "flow/ChoiceButtons.h"

#include "common/GameEventHandler.h"
#include "common/IRewardedAds.h"
#include "flow/GiftFillImage.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
// Only x changes; the height laid out in the scene is kept.
void PlaceX(const Ref<Button>& button, float x) {
  if (!button) return;
  if (auto* rect = button->GetComponent<RectTransform>()) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}
void SlideX(const Ref<Button>& button, float x, float seconds) {
  if (!button) return;
  if (auto* rect = button->GetComponent<RectTransform>()) tween::DOAnchorPosX(*rect, x, seconds);
}
}  // namespace

void ChoiceButtons::OnEnable() {
  _sceneLoader = FindObjectOfType<SceneLoader>();
  if (_yesBtn) _yesBtn->onClick.AddListener(this, &ChoiceButtons::OnYes);
  if (_restartBtn) _restartBtn->onClick.AddListener(this, &ChoiceButtons::OnRestart);
}

void ChoiceButtons::OnDisable() {
  if (_yesBtn) _yesBtn->onClick.RemoveListener(this, &ChoiceButtons::OnYes);
  if (_restartBtn) _restartBtn->onClick.RemoveListener(this, &ChoiceButtons::OnRestart);
}

// Null without a yes button, a parent or an Image on it; the callers then skip the alpha change.
Image* ChoiceButtons::ParentImage() const {
  if (!_yesBtn) return nullptr;
  Transform* parent = _yesBtn->transform().parent();
  return parent ? parent->GetComponent<Image>() : nullptr;
}

void ChoiceButtons::Show() {
  if (auto* gift = FindObjectOfType<GiftFillImage>()) gift->Hide();
  if (Image* image = ParentImage()) image->SetAlpha(0.f);
  gameObject().SetActive(true);
  // Starting places are set anew on each show, so the slide replays in full: text from 600 to -250
  // in y, yes from -500 to 75 and restart from 500 to -75 in x.
  if (_choiceTxt) _choiceTxt->SetAnchoredPosition({0.f, 600.f});
  PlaceX(_yesBtn, -500.f);
  PlaceX(_restartBtn, 500.f);
  if (_choiceTxt) tween::DOAnchorPosY(*_choiceTxt, -250.f, kSlideSeconds);
  SlideX(_yesBtn, 75.f, kSlideSeconds);
  SlideX(_restartBtn, -75.f, kSlideSeconds);
}

void ChoiceButtons::Hide() {
  if (Image* image = ParentImage()) image->SetAlpha(1.f);
  gameObject().SetActive(false);
}

void ChoiceButtons::OnYes() {
  Hide();
  GameEventHandler::RaiseOnChoicePanel();
}

void ChoiceButtons::OnRestart() {
  Hide();
  // No callback is passed and the reload follows directly, so the restart depends neither on the
  // video being watched nor on an ads object existing.
  if (IRewardedAds* ads = IRewardedAds::Current()) ads->ShowRewardVideo(RESTART_PLACEMENT, nullptr);
  if (_sceneLoader) _sceneLoader->Reload();
}

ENGINE_COMPONENT(ChoiceButtons) {
  Field("_yesBtn", &ChoiceButtons::_yesBtn);
  Field("_restartBtn", &ChoiceButtons::_restartBtn);
  Field("_choiceTxt", &ChoiceButtons::_choiceTxt);
  Method("Show", &ChoiceButtons::Show);
  Method("Hide", &ChoiceButtons::Hide);
}
