/*
 * Keeps a count of right picks less wrong ones and redraws both bars and both faces from it on
 * each pick. Picks made while the component is disabled are not counted.
 */
#include "levels/wedding/just_married/UIManager.h"

#include <algorithm>

#include "levels/wedding/just_married/EventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace tw = engine::tween;

namespace JustMarried {

void UIManager::OnEnable() { EventHandler::onPick.Subscribe(this, &UIManager::OnPick); }
void UIManager::OnDisable() { EventHandler::onPick.Unsubscribe(this, &UIManager::OnPick); }

void UIManager::OnPick(bool right) {
  // Two right picks and one wrong give 1, so the balance is 0.02: the right bar fills to 0.02 and
  // the left to 0.
  _netRight += right ? 1 : -1;
  _totalLevelvalue = static_cast<float>(_netRight) * kStep;
  // A balance of exactly zero is not happy, so one right and one wrong pick light the left face.
  const bool happy = _totalLevelvalue > 0.f;
  // Each bar shows the lean towards its own side only, so alternating picks do not fill both.
  if (_rightSlider) _rightSlider->SetFillAmount(std::max(_totalLevelvalue, 0.f));
  if (_leftSlider) _leftSlider->SetFillAmount(std::max(-_totalLevelvalue, 0.f));
  if (_leftEmoji) tw::DOFade(*_leftEmoji, happy ? kDimAlpha : 1.f, kFadeSeconds);
  if (_rightEmoji) tw::DOFade(*_rightEmoji, happy ? 1.f : kDimAlpha, kFadeSeconds);
}

}  // namespace JustMarried

ENGINE_COMPONENT(JustMarried::UIManager) {
  using U = JustMarried::UIManager;
  Field("_leftSlider", &U::_leftSlider);
  Field("_rightSlider", &U::_rightSlider);
  Field("_leftEmoji", &U::_leftEmoji);
  Field("_rightEmoji", &U::_rightEmoji);
}
