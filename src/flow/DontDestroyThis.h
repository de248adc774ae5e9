#pragma once
#include "platform/core/Core.h"

// Keeps its object alive across every later scene load.
class DontDestroyThis : public engine::Component {
 public:
  void Awake() override;
};
