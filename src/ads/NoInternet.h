#pragma once
// NoInternet: the full-screen offline window. It probes the network every ~101 frames (a fixed step
// per frame, so it keeps probing while the game is paused); a failed probe shows the window and stops
// game time, a good one hides it and gives the time back. A button checks again at once, spinning a
// loading image on real time meanwhile.
#include "flow/IWindow.h"
#include "platform/core/Core.h"
#include "platform/services/IWebRequests.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class NoInternet : public engine::Component, public IWindow {
 public:
  static constexpr float kCounterStep = 0.05f;  // added every frame, whatever the frame's length
  static constexpr float kSpinSeconds = 2.f;

  // Configuration (scene data). The window itself is the first child of this object.
  float _cooldownTime = 5.f;
  engine::Ref<engine::Button> _checkConnection;
  engine::Ref<engine::GameObject> _loadingPanel;
  engine::Ref<engine::Image> _loadingImg;

  bool IsInternetAvilable = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // IWindow
  void Show() override;
  void Hide() override;

  bool windowShown() const { return _windowShown; }
  // The manual check's spinner while it turns.
  engine::tween::Tween spinner() const { return spinner_; }
  // Starts a probe at once with the loading panel up (the button's action).
  void CheckConnection();

 private:
  void StartProbe();
  void OnProbeDone(bool reachable);
  void StopSpinner();

  float _counter = 0.f;
  bool _windowShown = false;
  // The time scale to give back on hiding: what it was when the window paused the game, or what
  // another part (the settings window, the level announcer) set it to while the window was up.
  float resumeScale_ = 1.f;
  engine::tween::Tween spinner_;
};
