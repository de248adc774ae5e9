#pragma once
// UIController: the level HUD. Shows the level slot's progress slider when the level starts, moves it
// on every pick, and shows the failed screen, or the finished screen two seconds after a win.
#include "flow/BaseUI.h"
#include "flow/LevelSettingsSO.h"
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

enum class ObjectType;

class UIController : public engine::Component {
 public:
  static inline engine::Ref<UIController> I;
  static constexpr float kFinishedScreenDelay = 2.f;
  static constexpr float kPulseScale = 1.3f;
  static constexpr float kPulseSeconds = 0.1f;

  // Configuration (scene data).
  engine::Ref<BaseUI> _oneSideUI;  // the slider: a OneSideUI or a DoubleSideUI
  engine::Ref<engine::Image> _leftImage;
  engine::Ref<engine::Image> _rightImage;
  engine::Ref<engine::GameObject> _failedScreen;
  engine::Ref<engine::GameObject> _finishedScreen;
  bool _isRightImage = false;
  engine::Ref<engine::Button> _nextBtn;  // not read

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelStarted();
  void OnLevelFinished();
  void OnLevelFailed();
  void OnLevelSkipped() {}
  void OnShowSlider(bool right);
  void OnPickObject(ObjectType objectType, float valueToUpdate);

  // The settings record of the current level slot; null without an installer or a record.
  const LevelInitSettings* CurrentRecord() const;
  static void Pulse(engine::Image& image);
  static void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

  // A level lost stays lost: a finish line reached after a time-out must not hand out the rewards.
  bool _levelFailed = false;
};
