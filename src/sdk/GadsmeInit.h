#pragma once
// GadsmeInit: starts the in-game-ads SDK and hands it the camera of each new scene.
#include "platform/core/Core.h"

class GadsmeInit : public engine::Component {
 public:
  static inline engine::Ref<GadsmeInit> instance;

  void Awake() override;
  void Start() override;
  // Points the in-game-ads SDK at the new main camera and initialises it again.
  void OnGamePhaseChange(engine::Component* newCamera);
};
