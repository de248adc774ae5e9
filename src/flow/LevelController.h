#pragma once
// LevelController: after every scene load, hands the main camera to the in-game ads and, in a level
// scene, applies the start settings and raises level started.
#include "platform/core/Core.h"

class LevelController : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
};
