// TweenManager, playback: a tween shown at a time played; every value follows from the position alone.
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManagerShared.h"

namespace engine::tween {
using namespace detail;

// --- rendering: a tween shown at a time played; every value follows from the position alone ---

void TweenManager::Render(TweenRecord& r, double position, bool silent) {
  if (r.killed) return;
  if (r.hasTarget && !r.target) {
    LoseTarget(r);
    return;
  }
  const double old = r.position;
  r.position = position;
  if (position < r.delay && !r.started) return;  // still waiting out the delay

  if (!r.started) {
    r.started = true;
    if (r.driver && !r.driver->Begin(r.cold->relative, r.cold->from)) {
      LoseTarget(r);
      return;
    }
    Call(r.cold->onStart, "OnStart");
    if (r.killed) return;
  }

  const double q = std::max(0.0, position - r.delay);
  const double oq = std::max(0.0, old - r.delay);
  const bool done = !r.endless() && q >= r.duration * r.loops;

  if (r.isSequence) {
    RenderSequence(r, oq, q, silent);
    if (r.killed) return;
  } else if (r.driver) {
    std::int64_t loop;
    double t;
    Split(r, q, loop, t);
    RememberLoop(r, loop);
    const bool backwards = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const double local = backwards ? r.duration - t : t;
    const float linear = r.duration > 0 ? static_cast<float>(local / r.duration) : 1.f;
    const float e = EaseAt(r, linear);
    const int increments = r.loopType == LoopType::Incremental ? static_cast<int>(loop) : 0;
    if (!r.driver->Apply(e, increments)) {
      LoseTarget(r);
      return;
    }
  }

  const std::int64_t endedBefore = LoopsEnded(r, oq), ended = LoopsEnded(r, q);
  r.completedLoops = static_cast<int>(ended);
  if (!silent) {
    for (std::int64_t i = endedBefore; i < ended && r.hasOnStepComplete; ++i) {
      Call(r.cold->onStepComplete, "OnStepComplete");
      if (r.killed) return;
    }
    if (r.hasOnUpdate) Call(r.cold->onUpdate, "OnUpdate");
    if (r.killed) return;
  }
  if (done && !r.complete) {
    r.complete = true;
    if (!silent) Call(r.cold->onComplete, "OnComplete");
  } else if (!done) {
    r.complete = false;
  }
}

// Walks the sequence's loops from one time played to another, in either direction (a yoyo parent
// plays nested sequences backwards). Restart loops put every nested tween back to its start.
void TweenManager::RenderSequence(TweenRecord& s, double from, double to, bool silent) {
  std::int64_t l0, l1;
  double t0, t1;
  Split(s, from, l0, t0);
  Split(s, to, l1, t1);
  const bool restarts = s.loopType != LoopType::Yoyo;
  if (to >= from) {
    for (std::int64_t k = l0; k <= l1; ++k) {
      if (k != l0 && restarts) {
        SnapItems(s, false);
        s.cold->passOpen = false;
        if (s.killed) return;
      }
      RenderPass(s, k, k == l0 ? t0 : 0.0, k == l1 ? t1 : s.duration, silent);
      if (s.killed) return;
    }
  } else {
    for (std::int64_t k = l0; k >= l1; --k) {
      if (k != l0 && restarts) SnapItems(s, true);
      RenderPass(s, k, k == l0 ? t0 : s.duration, k == l1 ? t1 : 0.0, silent);
      if (s.killed) return;
    }
  }
}

void TweenManager::RenderPass(TweenRecord& s, std::int64_t loop, double a, double b, bool silent) {
  const double len = s.duration;
  const bool backwards = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
  double la = backwards ? len - a : a;
  double lb = backwards ? len - b : b;
  if (s.ease != Ease::Linear && len > 0) {
    la = len * Evaluate(s.ease, static_cast<float>(la / len), s.cold->overshoot, s.cold->period);
    lb = len * Evaluate(s.ease, static_cast<float>(lb / len), s.cold->overshoot, s.cold->period);
  }
  // Only the first forward pass (or a restarted one) fires what sits at its very start.
  const bool inclusive = !s.cold->passOpen && lb >= la;
  s.cold->passOpen = true;
  RenderItems(s, la, lb, inclusive, silent);
}

void TweenManager::RenderItems(TweenRecord& s, double from, double to, bool inclusive, bool silent) {
  const std::size_t n = s.cold->items.size();
  if (to >= from) {
    for (std::size_t i = 0; i < n; ++i) {
      const SequenceItem& item = s.cold->items[i];
      const double at = item.start;
      if (item.child == kNoTween) {
        if (!silent && (at > from || (inclusive && at == from)) && at <= to) Call(item.callback, "sequence");
      } else {
        TweenRecord& c = Rec(item.child);
        if (c.killed || (!c.started && to < at)) continue;
        const double local = std::clamp(to - at, 0.0, ChildLength(c));
        if (c.started && c.position == local) continue;  // finished or not moved: leave the value to later steps
        Render(c, local, silent);
      }
      if (s.killed) return;
    }
  } else {
    for (std::size_t i = n; i-- > 0;) {
      const SequenceItem& item = s.cold->items[i];
      const double at = item.start;
      if (item.child == kNoTween) {
        if (!silent && at < from && at >= to) Call(item.callback, "sequence");
      } else {
        TweenRecord& c = Rec(item.child);
        if (c.killed || !c.started) continue;
        const double local = std::clamp(to - at, 0.0, ChildLength(c));
        if (c.position == local) continue;
        Render(c, local, silent);
      }
      if (s.killed) return;
    }
  }
}

// Puts every nested tween at its start (last first, so the first tween's start value wins) or end.
void TweenManager::SnapItems(TweenRecord& s, bool toEnd) {
  const std::size_t n = s.cold->items.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = toEnd ? k : n - 1 - k;
    if (s.cold->items[i].child == kNoTween) continue;
    TweenRecord& c = Rec(s.cold->items[i].child);
    if (c.killed || (!toEnd && !c.started)) continue;
    if (c.isSequence) c.cold->passOpen = false;
    Render(c, toEnd ? ChildLength(c) : 0.0, true);
    if (s.killed) return;
  }
}

}  // namespace engine::tween
