#pragma once
// LevelWithTimer: a level with a time limit. The bar (if any) drains over the limit; when the time is
// up and the level was not won, the level is lost. The timer belongs to this component: a reload or a
// scene change ends it with the component.
#include "platform/core/Core.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

class LevelWithTimer : public engine::Component {
 public:
  // Configuration (scene data).
  float _levelMaxTime = 30.f;
  engine::Ref<engine::Image> _sliderImage;  // optional

  bool isWin() const { return _isWin; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelFinished() { _isWin = true; }
  void TimeUp();

  bool _isWin = false;
  engine::tween::Tween _timer;
};
