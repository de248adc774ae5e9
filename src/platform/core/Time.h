#pragma once
// Time: the frame clocks. Game time is scaled by timeScale and stops at 0; unscaled time never stops.
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;
  float smoothDeltaTime = 0.f;
  float timeScale = 1.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Inside a fixed step deltaTime reads the fixed step, as the phone's engine does.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float smoothDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are taken as 0
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float fixedTime();
  static std::int64_t frameCount();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();

  static TimeState& state();  // the running engine's clocks (a default set when none runs)
};

}  // namespace engine
