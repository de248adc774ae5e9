#include "runner/UmbrellaRotator.h"

#include "platform/core/Reflection.h"

float UmbrellaRotator::ClampTilt(float z, float minAngle, float maxAngle) {
  // The engine reads angles back in 0..360; a small tilt the other way (-5) reads 355. Clamping that
  // reading would throw such a tilt to the upper limit; the tilt is its signed angle in -180..180.
  float signedZ = engine::Mathf::Repeat(z, 360.f);
  if (signedZ > 180.f) signedZ -= 360.f;
  return engine::Mathf::Clamp(signedZ, minAngle, maxAngle);
}

void UmbrellaRotator::Update() {
  const float z = transform().eulerAngles().z;
  transform().SetEulerAngles({0.f, 0.f, ClampTilt(z, _minUmbrellaAngle, _maxUmbrellaAngle)});
}

ENGINE_COMPONENT(UmbrellaRotator) {
  Field("_minUmbrellaAngle", &UmbrellaRotator::_minUmbrellaAngle);
  Field("_maxUmbrellaAngle", &UmbrellaRotator::_maxUmbrellaAngle);
}
