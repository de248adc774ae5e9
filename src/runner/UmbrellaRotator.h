#pragma once
// UmbrellaRotator: keeps an umbrella's tilt (its z angle) between two limits and its other angles at 0.
#include "platform/core/Core.h"

class UmbrellaRotator : public engine::Component {
 public:
  // Configuration, degrees; negative values tilt to the other side.
  float _minUmbrellaAngle = -30.f;
  float _maxUmbrellaAngle = 30.f;

  // The tilt an umbrella at world z angle `z` (any reading, 0..360 included) is brought back to.
  static float ClampTilt(float z, float minAngle, float maxAngle);

  void Update() override;
};
