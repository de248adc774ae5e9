#pragma once
// The tweening library's public handle and value tweens.
//
//   tween::Tween t = tween::To([&] { return fill; }, [&](float v) { fill = v; }, 1.f, 0.5f)
//                        .SetEase(tween::Ease::Linear).SetTarget(image).OnComplete([] { ... });
//   if (t.IsActive()) t.Kill();
//
// Contract:
// - A Tween is a cheap copyable handle. It reads inactive (IsActive() false, every call a no-op) once
//   the tween is killed or, by default, completed; a default-constructed handle is inactive too.
// - Tweens advance in the engine's tween update (after Update and the coroutines, before LateUpdate)
//   by Time::deltaTime (game time, stopped while the time scale is 0) or, with SetUpdate(true), by
//   Time::unscaledDeltaTime. A tween made before that update advances in the same frame; one made
//   inside it (from a tween callback) starts advancing the next frame.
// - A tween reads its start value when it starts (its first update after its delay), so tweens
//   appended one after another on the same value chain.
// - A tween with a target (SetTarget, or the target of a shortcut such as DOMove) stops quietly when
//   the target is destroyed: no more updates, no OnComplete; OnKill still runs. Inside a sequence only
//   that nested tween stops; the sequence goes on (unless the sequence's own target is gone).
// - Callbacks run on the main thread inside the tween update; they may create, kill or complete
//   tweens, including their own.
// - Bad arguments (negative duration, loops below -1, nesting a tween twice...) throw
//   std::invalid_argument naming the call.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/math/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenDriver.h"

namespace engine {
class Object;
}

namespace engine::tween {

enum class LoopType {
  Restart,      // every loop starts again from the start value
  Yoyo,         // every other loop plays backwards
  Incremental,  // every loop continues from where the last one ended (tweens only; sequences restart)
};

enum class UpdateType {
  Normal,    // game time: Time::deltaTime
  Unscaled,  // real time: Time::unscaledDeltaTime, runs while the time scale is 0
};

using TweenCallback = std::function<void()>;

// Identity of a tween inside the tween manager; the generation tells a reused slot from the old tween.
struct TweenId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const TweenId&, const TweenId&) = default;
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : id_(id) {}

  // --- state ---
  bool IsActive() const;
  // Active and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  bool IsComplete() const;
  // One loop's length, or with includeLoops the whole length without the delay (-1 for endless loops).
  float Duration(bool includeLoops = true) const;
  // Time played, without the delay; within the current loop unless includeLoops.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  int Loops() const;
  Object* target() const;  // null when none was set or it is gone
  TweenId id() const { return id_; }
  friend bool operator==(const Tween& a, const Tween& b) { return a.id_ == b.id_; }

  // --- settings (chainable; settings that shape the timeline must come before the tween starts) ---
  Tween& SetEase(Ease ease);
  // Back: overshoot; Elastic: amplitude and period (kCurveDefault: the curve's usual value).
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
  // loops: the number of times to play, -1 for ever; 0 is taken as 1.
  Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  Tween& SetDelay(float seconds);
  Tween& SetUpdate(UpdateType type);
  Tween& SetUpdate(bool ignoreTimeScale);  // true: unscaled time
  // The object whose destruction stops the tween quietly, and by which KillTweensOf finds it.
  Tween& SetTarget(Object* target);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Plays from the given value to the current one instead (applied when the tween starts).
  Tween& From();
  // false: the tween stays (paused at its end) after completing, so it can be restarted.
  Tween& SetAutoKill(bool autoKill);

  Tween& OnStart(TweenCallback callback);         // once, when it first starts after its delay
  Tween& OnUpdate(TweenCallback callback);        // every update in which it moved
  Tween& OnStepComplete(TweenCallback callback);  // at the end of every loop
  Tween& OnComplete(TweenCallback callback);      // when the last loop ends
  Tween& OnKill(TweenCallback callback);          // when it goes away, for whatever reason

  // --- control (root tweens; a tween nested in a sequence follows its sequence) ---
  Tween& Pause();
  Tween& Play();
  // Back to the start (the start values are kept) and playing.
  Tween& Restart();
  // Back to the start, paused.
  Tween& Rewind();
  // Jumps to the end, running the callbacks on the way; an endless tween ends its current loop.
  void Complete();
  // Stops the tween; with complete, it first jumps to its end (OnComplete runs).
  void Kill(bool complete = false);

 protected:
  TweenId id_;
};

// A timeline of tweens, intervals and callbacks. Nested tweens are owned by the sequence and follow it
// (their own Pause, Play, SetUpdate are ignored); the sequence's default ease is Linear, so its steps
// keep their own timing. Build it before it starts: adding to a started sequence throws.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : Tween(id) {}
  // A new, empty sequence, playing.
  static Sequence Create();

  // Adds `t` at the end of the sequence.
  Sequence& Append(Tween t);
  // Adds `t` at the start time of the last tween added by Append, Join or Insert.
  Sequence& Join(Tween t);
  // Adds `t` at `atSeconds` from the sequence's start.
  Sequence& Insert(float atSeconds, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float atSeconds, TweenCallback callback);

  // Same as Tween's, returning the sequence so that building can go on.
  Sequence& SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
    Tween::SetLoops(loops, loopType);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetUpdate(UpdateType type) {
    Tween::SetUpdate(type);
    return *this;
  }
  Sequence& SetUpdate(bool ignoreTimeScale) {
    Tween::SetUpdate(ignoreTimeScale);
    return *this;
  }
  Sequence& SetTarget(Object* target) {
    Tween::SetTarget(target);
    return *this;
  }
  Sequence& SetAutoKill(bool autoKill) {
    Tween::SetAutoKill(autoKill);
    return *this;
  }
  Sequence& OnStart(TweenCallback c) {
    Tween::OnStart(std::move(c));
    return *this;
  }
  Sequence& OnUpdate(TweenCallback c) {
    Tween::OnUpdate(std::move(c));
    return *this;
  }
  Sequence& OnStepComplete(TweenCallback c) {
    Tween::OnStepComplete(std::move(c));
    return *this;
  }
  Sequence& OnComplete(TweenCallback c) {
    Tween::OnComplete(std::move(c));
    return *this;
  }
  Sequence& OnKill(TweenCallback c) {
    Tween::OnKill(std::move(c));
    return *this;
  }
  Sequence& Pause() {
    Tween::Pause();
    return *this;
  }
  Sequence& Play() {
    Tween::Play();
    return *this;
  }
};

// --- value tweens through a getter and a setter ---
// Supported value types: int, std::int64_t, float, double, Vector2, Vector3, Vector4, Color.
// Integers are rounded to the nearest value at every step.

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

namespace detail {
template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
                                   std::is_same_v<T, float> || std::is_same_v<T, double> ||
                                   std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                                   std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;
// A new playing tween moving the driver `maker` builds over `duration` seconds; `caller` names the
// call in errors.
Tween MakeTween(const DriverMaker& maker, float duration, const char* caller);
[[noreturn]] void ThrowUnsetAccessor(const char* caller);
// Callables that may be empty: function pointers and std::function.
template <class F>
inline constexpr bool kNullable = std::is_pointer_v<F>;
template <class R, class... A>
inline constexpr bool kNullable<std::function<R(A...)>> = true;
template <class T>
Tween MakeVirtualTween(T from, T to, float duration, Setter<T> onValue);
}  // namespace detail

// Tweens the value read by `getter` to `endValue` over `duration` seconds, writing it through
// `setter`. The value type is the getter's return type.
template <class G, class S>
Tween To(G getter, S setter, std::decay_t<std::invoke_result_t<G&>> endValue, float duration) {
  using T = std::decay_t<std::invoke_result_t<G&>>;
  static_assert(detail::kTweenable<T>, "tween::To: unsupported value type");
  // An empty std::function or a null function pointer is refused here, not at the first update.
  if constexpr (detail::kNullable<G>)
    if (!getter) detail::ThrowUnsetAccessor("tween::To");
  if constexpr (detail::kNullable<S>)
    if (!setter) detail::ThrowUnsetAccessor("tween::To");
  using D = AccessorDriver<T, G, S>;
  struct Parts {
    G& getter;
    S& setter;
    T end;
  } parts{getter, setter, endValue};
  const DriverMaker maker{sizeof(D), alignof(D),
                          [](void* where, void* state) -> TweenDriver* {
                            Parts& p = *static_cast<Parts*>(state);
                            return ::new (where) D(std::move(p.getter), std::move(p.setter), p.end);
                          },
                          &parts};
  return detail::MakeTween(maker, duration, "tween::To");
}

// Tweens only the alpha of a colour to `endAlpha`.
Tween ToAlpha(Getter<Color> getter, Setter<Color> setter, float endAlpha, float duration);

// A tween of a value it owns: calls `onValue` with every value from `from` to `to`.
template <class T, class F>
Tween Virtual(T from, std::type_identity_t<T> to, float duration, F onValue) {
  static_assert(detail::kTweenable<T>, "tween::Virtual: unsupported value type");
  return detail::MakeVirtualTween<T>(from, to, duration, Setter<T>(std::move(onValue)));
}

// Calls `callback` after `delay` seconds (game time, or real time with ignoreTimeScale).
Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);

// --- every tween, or every tween of one target (root tweens; nested ones follow their sequence) ---
// Each returns the number of tweens it acted on.
int KillAll(bool complete = false);
int CompleteAll();
int PauseAll();
int PlayAll();
int KillTweensOf(const Object& target, bool complete = false);
int CompleteTweensOf(const Object& target);
int PauseTweensOf(const Object& target);
int PlayTweensOf(const Object& target);
bool IsTweening(const Object& target);  // some active tween of the target is playing
int ActiveTweenCount();
int PlayingTweenCount();

}  // namespace engine::tween
