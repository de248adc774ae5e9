#pragma once
// What the parts of TweenManager (its control and frame, and the playback of a tween at a time) share:
// generations, guarded callbacks, and the arithmetic of loops and eases. Private to this folder.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include <cstdint>
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include "platform/tween/TweenManager.h"

namespace engine::tween::detail {

// Generations are unique across managers, so a handle kept past an engine restart never names a new tween.
inline std::uint32_t NextGeneration() {
  static std::uint32_t next = 0;
  if (++next == 0) ++next;
  return next;
}

// A throwing callback must not break the frame or the other tweens: log it, as the engine does for hooks.
inline void Call(const TweenCallback& fn, const char* which) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("tween ") + which + " callback threw: " + e.what());
  }
}

// Loop index and time inside that loop for a time played x (delay excluded). An exact loop boundary
// reads as the end of the loop before it, so a finished tween shows its end value.
inline void Split(const TweenRecord& r, double x, std::int64_t& loop, double& t) {
  const double len = r.duration;
  if (len <= 0) {
    loop = r.endless() ? 0 : r.loops - 1;
    t = 0;
    return;
  }
  if (x <= 0) {
    loop = 0;
    t = 0;
    return;
  }
  loop = static_cast<std::int64_t>(std::ceil(x / len)) - 1;
  if (!r.endless() && loop >= r.loops) loop = r.loops - 1;
  t = std::clamp(x - static_cast<double>(loop) * len, 0.0, len);
}

inline std::int64_t LoopsEnded(const TweenRecord& r, double x) {
  if (r.duration <= 0) return r.endless() ? 0 : r.loops;
  const auto n = static_cast<std::int64_t>(std::floor(x / r.duration));
  return r.endless() ? n : std::min<std::int64_t>(n, r.loops);
}

inline double ChildLength(const TweenRecord& c) { return c.total(); }

inline bool HasSettings(Ease ease) {
  switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack: return true;
    default: return false;
  }
}

// The tween's ease at t; a curve's settings are read only for the curves that have any.
inline float EaseAt(const TweenRecord& r, float t) {
  if (r.ease == Ease::OutQuad || r.ease == Ease::Linear) return EvaluateInline(r.ease, t);
  if (!HasSettings(r.ease)) return Evaluate(r.ease, t);
  return Evaluate(r.ease, t, r.cold->overshoot, r.cold->period);
}

// Where a time played surely falls inside the loop last shown, whichever way it is computed: a
// millionth of the loop off either end, far above rounding.
constexpr double kInsideStart = 1e-6, kInsideEnd = 1.0 - 1e-6;

inline void RememberLoop(TweenRecord& r, std::int64_t loop) {
  const double len = r.duration;
  if (len <= 0) return;
  r.loop = loop;
  r.loopStart = static_cast<double>(loop) * len;
}

inline bool InsideLoop(const TweenRecord& r, double q) {
  const double len = r.duration;
  return len > 0 && q > r.loopStart + len * kInsideStart && q < r.loopStart + len * kInsideEnd;
}

}  // namespace engine::tween::detail
