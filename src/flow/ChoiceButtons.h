#pragma once
// ChoiceButtons: the life-choice question after a choice level: keep the choice (yes) or play the
// level again (restart, with a rewarded-ad offer).
#include "flow/IWindow.h"
#include "flow/SceneLoader.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

class ChoiceButtons : public engine::Component, public IWindow {
 public:
  static inline const std::string RESTART_PLACEMENT = "not_like_choice";
  static constexpr float kSlideSeconds = 0.5f;

  // Configuration (scene data).
  engine::Ref<engine::Button> _yesBtn;
  engine::Ref<engine::Button> _restartBtn;
  engine::Ref<engine::RectTransform> _choiceTxt;

  void Show() override;
  void Hide() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnYes();
  void OnRestart();
  engine::Image* ParentImage() const;

  engine::Ref<SceneLoader> _sceneLoader;
};
