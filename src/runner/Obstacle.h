#pragma once
// Obstacle: a fixed obstacle of the crowd levels. Every follower that touches it is lost; the first
// contact also gives the sound and the haptic pulse.
#include "platform/core/Core.h"

class Obstacle : public engine::Component {
 public:
  bool Activated() const { return _activated; }
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool _activated = false;
};
