/*
 * Drives the slider's slide and its bar through tweens. Enabling snaps the bar to the subclass's
 * starting fill; later updates shift a stored target and start a new fill tween from wherever the
 * bar is drawn. Showing and hiding share one root, so each kills the other's slide first.
 */
#include "flow/BaseUI.h"

#include "platform/core/Reflection.h"
#include "platform/math/Math.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

void BaseUI::OnEnable() {
  // A fill tween left from before would go on pulling the bar away from the starting value set
  // here.
  _fillTween.Kill();
  _targetFill = StartFill();
  if (_progressValue) _progressValue->SetFillAmount(_targetFill);
}

void BaseUI::ShowSlider() {
  if (!_sliderRoot) return;
  // A hide still running would switch the slider off at its end.
  tween::KillTweensOf(_sliderRoot->transform());
  _sliderRoot->gameObject().SetActive(true);
  tween::DOAnchorPosY(*_sliderRoot, kShownY, kSlideSeconds);
}

void BaseUI::HideSlider() {
  if (!_sliderRoot) return;
  tween::KillTweensOf(_sliderRoot->transform());
  Ref<GameObject> root = &_sliderRoot->gameObject();
  // Switching off waits for the slide's end, or it would not be seen; the Ref covers a root
  // destroyed meanwhile.
  tween::DOAnchorPosY(*_sliderRoot, kHiddenY, kSlideSeconds).OnComplete([root] {
    if (root) root->SetActive(false);
  });
}

void BaseUI::UpdateSlider(float valueToUpdate) {
  if (!_progressValue) return;
  // Overshoot is dropped, not banked: 0.95 + 0.1 is stored as 1, and a following -0.1 heads for
  // 0.9.
  _targetFill = Mathf::Clamp01(_targetFill + valueToUpdate);
  _fillTween.Kill();
  _fillTween = tween::DOFillAmount(*_progressValue, _targetFill, kFillSeconds);
}

ENGINE_COMPONENT(BaseUI) {
  Field("_sliderRoot", &BaseUI::_sliderRoot);
  Field("_progressValue", &BaseUI::_progressValue);
  Method("ShowSlider", &BaseUI::ShowSlider);
  Method("HideSlider", &BaseUI::HideSlider);
}
ENGINE_COMPONENT(OneSideUI) { Base<BaseUI>(); }
ENGINE_COMPONENT(DoubleSideUI) { Base<BaseUI>(); }
