/*
 * Answers clock queries from the current engine's TimeState, or from one static default set when
 * no engine is current. While inFixedStep is set, deltaTime and time switch to the fixed clock, so
 * the same game code works in either kind of step. The setters write to whichever state is chosen
 * at that moment.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

TimeState& Time::state() {
  if (Engine* e = Engine::TryCurrent()) return e->time();
  static TimeState idle;
  return idle;
}

float Time::deltaTime() {
  const TimeState& s = state();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero, negative and NaN steps fail this test and leave the old step in place.
  if (seconds > 0.f) state().fixedDeltaTime = seconds;
}
float Time::smoothDeltaTime() { return state().smoothDeltaTime; }
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0.f ? 0.f : scale; }
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
std::int64_t Time::frameCount() { return state().frameCount; }
double Time::timeAsDouble() { return state().time; }
double Time::unscaledTimeAsDouble() { return state().unscaledTime; }

}  // namespace engine
