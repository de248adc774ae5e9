#pragma once
// SettingsWindow: the settings pop-up. Opening it stops game time; closing it gives time back only
// once the panel has shrunk away. Its animations run on real time, since game time is stopped.
#include "platform/core/Core.h"
#include "platform/ui/Button.h"

class SettingsWindow : public engine::Component {
 public:
  // Configuration (scene data).
  float _animationTime = 0.3f;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::GameObject> _settingsWindow;  // the panel that scales in and out
  engine::Ref<engine::Button> _privacyPolicy;

  void OpenWindow();
  void CloseWindow();

  void OnEnable() override;
  void OnDisable() override;

  // Where the close button rests while the window is open, and where it hides.
  static constexpr float kCloseButtonShownX = 50.f;
  static constexpr float kCloseButtonHiddenX = -200.f;

 private:
  void OpenPrivacyPolicy();
  void FinishClosing();
  // A close still running would shut a window opened again meanwhile; a new open or close replaces it.
  void StopAnimations();
  void MoveCloseButton(float x);
};
