#pragma once
// Enemies: a moving enemy of the crowd levels; it takes one follower with it and goes.
#include "platform/core/Core.h"

class Enemies : public engine::Component {
 public:
  bool Activated() const { return _activated; }
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool _activated = false;
};
