#pragma once
// VibrationManager: haptic pulses, gated by the "vibro" switch at every pulse. The pulses need no
// instance, so they are static: callers that do not check I are safe too.
#include "platform/core/Core.h"

class VibrationManager : public engine::Component {
 public:
  static inline engine::Ref<VibrationManager> I;

  static void LightHaptic();
  // The same light pulse as LightHaptic, not a medium one: every caller gets the one feel.
  static void MediumHaptic();

  void Awake() override;
};
