/*
 * Implements the tween and sequence handles, which carry an id and look their record up in
 * TweenManager on each call. Queries on an id that is no longer live return a neutral value, and
 * settings and controls do nothing, so old handles can still be used. Settings return the handle
 * for chaining. A tween nested in a sequence keeps its loops and delay and leaves playing and
 * pausing to its root. The functions at the end apply one action to many root tweens at once.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

namespace engine::tween {
namespace {

// Null if there is no manager or the id is not found. A non-null result therefore proves that the
// manager exists, which is why callers use TryGet() afterwards without a test.
TweenRecord* Live(TweenId id) {
  TweenManager* m = TweenManager::TryGet();
  return m ? m->Find(id) : nullptr;
}

// For a change: the manager's next update looks at the tween in full.
TweenRecord* Changing(TweenId id) {
  TweenManager* m = TweenManager::TryGet();
  return m ? m->FindToChange(id) : nullptr;
}

// Timeline settings can't change under a sequence that has already laid the tween out.
TweenRecord* Shapeable(TweenId id, const char* caller) {
  // A dead id gives null and is skipped quietly; only a live nested tween throws.
  TweenRecord* r = Changing(id);
  if (r && r->nested)
    throw std::invalid_argument(std::string(caller) + ": the tween is in a sequence; set it before adding it");
  return r;
}

}  // namespace

// --- state ---

bool Tween::IsActive() const { return Live(id_) != nullptr; }

bool Tween::IsPlaying() const {
  TweenRecord* r = Live(id_);
  // A nested tween has no play state of its own to report, so the one of its outermost sequence is
  // used.
  return r && TweenManager::TryGet()->Root(*r).playing;
}

bool Tween::IsComplete() const {
  TweenRecord* r = Live(id_);
  return r && r->complete;
}

float Tween::Duration(bool includeLoops) const {
  TweenRecord* r = Live(id_);
  if (!r) return 0.f;
  if (!includeLoops) return static_cast<float>(r->duration);
  // An endless tween has no total length and reports -1, so callers should test for it before
  // doing sums.
  return r->endless() ? -1.f : static_cast<float>(r->duration * r->loops);
}

float Tween::Elapsed(bool includeLoops) const {
  TweenRecord* r = Live(id_);
  if (!r) return 0.f;
  // position includes the delay; the time spent waiting counts as 0.
  const double q = std::max(0.0, r->position - r->delay);
  // A duration of 0 returns here, before the division below.
  if (includeLoops || r->duration <= 0) return static_cast<float>(q);
  const double inLoop = q - std::floor(q / r->duration) * r->duration;
  // At an exact loop boundary the remainder is 0 but the loop has just ended, so the full duration
  // is reported: with a duration of 2, q = 3 gives 1 and q = 4 gives 2, not 0.
  return static_cast<float>(inLoop == 0 && q > 0 ? r->duration : inLoop);
}

int Tween::CompletedLoops() const {
  TweenRecord* r = Live(id_);
  return r ? r->completedLoops : 0;
}

int Tween::Loops() const {
  TweenRecord* r = Live(id_);
  return r ? r->loops : 0;
}

Object* Tween::target() const {
  TweenRecord* r = Live(id_);
  return r ? r->target.get() : nullptr;
}

// --- settings ---

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, kCurveDefault, 0.f); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenRecord* r = Changing(id_)) {
    // Unset is resolved to a real curve here, because the default depends on whether the record is
    // a sequence.
    r->ease = ease != Ease::Unset ? ease : (r->isSequence ? Ease::Linear : kDefaultEase);
    r->cold->overshoot = overshootOrAmplitude;
    r->cold->period = period;
  }
  return *this;
}

// Both 0 and 1 mean a single pass and -1 repeats for ever. The count is checked first, so a bad
// one throws even on a dead tween.
Tween& Tween::SetLoops(int loops, LoopType loopType) {
  if (loops < -1)
    throw std::invalid_argument("Tween::SetLoops: loops must be -1 (for ever) or more, got " + std::to_string(loops));
  if (TweenRecord* r = Shapeable(id_, "Tween::SetLoops")) {
    r->loops = loops == 0 ? 1 : loops;
    r->loopType = loopType;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // The negated comparison catches NaN as well as negative numbers; isfinite then refuses
  // infinity.
  if (!(seconds >= 0.f) || !std::isfinite(seconds))
    throw std::invalid_argument("Tween::SetDelay: seconds must be a finite number >= 0, got " +
                                std::to_string(seconds));
  if (TweenRecord* r = Shapeable(id_, "Tween::SetDelay")) r->delay = seconds;
  return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
  if (TweenRecord* r = Changing(id_)) r->update = type;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  return SetUpdate(ignoreTimeScale ? UpdateType::Unscaled : UpdateType::Normal);
}

Tween& Tween::SetTarget(Object* target) {
  if (TweenRecord* r = Changing(id_)) {
    r->target.Reset(target);
    // The reference alone reads null both when no target was given and when the target has gone;
    // this flag tells the two apart.
    r->hasTarget = target != nullptr;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenRecord* r = Changing(id_)) r->cold->relative = relative;
  return *this;
}

Tween& Tween::From() {
  if (TweenRecord* r = Changing(id_)) r->cold->from = true;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenRecord* r = Changing(id_)) r->cold->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
  if (TweenRecord* r = Changing(id_)) r->cold->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
  if (TweenRecord* r = Changing(id_)) {
    r->cold->onUpdate = std::move(callback);
    // The flag mirrors whether cold holds a callback and must change together with it; passing an
    // empty callback clears both.
    r->hasOnUpdate = static_cast<bool>(r->cold->onUpdate);
  }
  return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
  if (TweenRecord* r = Changing(id_)) {
    r->cold->onStepComplete = std::move(callback);
    r->hasOnStepComplete = static_cast<bool>(r->cold->onStepComplete);
  }
  return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
  if (TweenRecord* r = Changing(id_)) r->cold->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
  if (TweenRecord* r = Changing(id_)) r->cold->onKill = std::move(callback);
  return *this;
}

// --- control ---

Tween& Tween::Pause() {
  if (TweenRecord* r = Changing(id_); r && !r->nested) r->playing = false;
  return *this;
}

Tween& Tween::Play() {
  // A finished tween with a finite loop count stays stopped; Restart is the way to run it again.
  if (TweenRecord* r = Changing(id_); r && !r->nested && !(r->complete && !r->endless())) r->playing = true;
  return *this;
}

Tween& Tween::Restart() {
  if (TweenRecord* r = Changing(id_); r && !r->nested) {
    TweenManager::TryGet()->Rewind(*r);
    // The id is looked up again because the tween may no longer be live after the rewind, and r
    // would then be dangling.
    if (Live(id_)) r->playing = true;
  }
  return *this;
}

Tween& Tween::Rewind() {
  if (TweenRecord* r = Changing(id_); r && !r->nested) {
    TweenManager::TryGet()->Rewind(*r);
    if (Live(id_)) r->playing = false;
  }
  return *this;
}

// Unlike Pause and Play, this and Kill don't skip nested tweens here; the record is passed to the
// manager as it is.
void Tween::Complete() {
  if (TweenRecord* r = Changing(id_)) TweenManager::TryGet()->Complete(*r);
}

void Tween::Kill(bool complete) {
  if (TweenRecord* r = Changing(id_)) TweenManager::TryGet()->Kill(*r, complete);
}

// --- sequences ---

Sequence Sequence::Create() { return Sequence(TweenManager::Get().CreateSequence()); }

Sequence& Sequence::Append(Tween t) {
  TweenManager::Get().Append(id_, t.id());
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  TweenManager::Get().Join(id_, t.id());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
  TweenManager::Get().Insert(id_, atSeconds, t.id(), true, "Sequence::Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenManager::Get().AppendInterval(id_, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  TweenManager& m = TweenManager::Get();
  TweenRecord* s = m.Find(id_);
  // The sequence's present duration is its end, so the callback lands after what has been added so
  // far. A dead sequence gives 0, and its id still goes to the manager.
  m.InsertCallback(id_, s ? s->duration : 0.0, std::move(callback), "Sequence::AppendCallback");
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
  TweenManager::Get().InsertCallback(id_, atSeconds, std::move(callback), "Sequence::InsertCallback");
  return *this;
}

// --- value tweens ---

namespace detail {

// Non-template meeting point for the value tweens: the maker supplies the driver, so this function
// need not know the value type.
Tween MakeTween(const DriverMaker& maker, float duration, const char* caller) {
  return Tween(TweenManager::Get().CreateTween(maker, duration, caller));
}

void ThrowUnsetAccessor(const char* caller) {
  throw std::invalid_argument(std::string(caller) + ": the getter and the setter must be set");
}

template <class T>
Tween MakeVirtualTween(T from, T to, float duration, Setter<T> onValue) {
  if (!onValue) throw std::invalid_argument("tween::Virtual: the value callback must be set");
  // The getter returns the fixed start value in place of reading an object, and the setter just
  // passes values to the callback.
  auto driver = std::make_unique<ValueDriver<T>>([from] { return from; }, std::move(onValue), to);
  return Tween(TweenManager::Get().CreateTween(std::move(driver), duration, "tween::Virtual"));
}

// The template's body is in this .cpp, so other files can link only with the types instantiated
// below; a new value type needs a line here.
#define LG_TWEEN_VALUE_TYPE(T) template Tween MakeVirtualTween<T>(T, T, float, Setter<T>);
LG_TWEEN_VALUE_TYPE(int)
LG_TWEEN_VALUE_TYPE(std::int64_t)
LG_TWEEN_VALUE_TYPE(float)
LG_TWEEN_VALUE_TYPE(double)
LG_TWEEN_VALUE_TYPE(Vector2)
LG_TWEEN_VALUE_TYPE(Vector3)
LG_TWEEN_VALUE_TYPE(Vector4)
LG_TWEEN_VALUE_TYPE(Color)
#undef LG_TWEEN_VALUE_TYPE

}  // namespace detail

Tween ToAlpha(Getter<Color> getter, Setter<Color> setter, float endAlpha, float duration) {
  if (!getter || !setter) throw std::invalid_argument("tween::ToAlpha: the getter and the setter must be set");
  // Tweens the alpha alone and reads the rest of the colour at every step, so a colour set meanwhile stays.
  Getter<float> alpha = [getter] { return getter().a; };
  Setter<float> setAlpha = [getter, setter](float a) {
    Color c = getter();
    c.a = a;
    setter(c);
  };
  auto driver = std::make_unique<ValueDriver<float>>(std::move(alpha), std::move(setAlpha), endAlpha);
  return Tween(TweenManager::Get().CreateTween(std::move(driver), duration, "tween::ToAlpha"));
}

Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
  // There is no driver, so nothing is animated: the delay is the tween's duration and the callback
  // runs on completion. Killing the tween without completing it therefore cancels the call.
  Tween t(TweenManager::Get().CreateTween(nullptr, delay, "tween::DelayedCall"));
  t.OnComplete(std::move(callback)).SetUpdate(ignoreTimeScale);
  return t;
}

// --- every tween ---

namespace {
// Runs fn on the root tweens of target, or on all roots when target is null, and returns the
// manager's count. Without a manager it returns 0 and fn is not called.
template <class F>
int Each(const Object* target, F&& fn) {
  TweenManager* m = TweenManager::TryGet();
  return m ? m->ForEachRoot(target, [&](TweenRecord& r) { fn(*m, r); }) : 0;
}
}  // namespace

int KillAll(bool complete) {
  return Each(nullptr, [complete](TweenManager& m, TweenRecord& r) { m.Kill(r, complete); });
}
int CompleteAll() {
  return Each(nullptr, [](TweenManager& m, TweenRecord& r) { m.Complete(r); });
}
int PauseAll() {
  return Each(nullptr, [](TweenManager&, TweenRecord& r) { r.playing = false; });
}
int PlayAll() {
  return Each(nullptr, [](TweenManager&, TweenRecord& r) {
    // The same rule as Tween::Play: finished tweens with a finite loop count are left as they are.
    if (!r.complete || r.endless()) r.playing = true;
  });
}
int KillTweensOf(const Object& target, bool complete) {
  return Each(&target, [complete](TweenManager& m, TweenRecord& r) { m.Kill(r, complete); });
}
int CompleteTweensOf(const Object& target) {
  return Each(&target, [](TweenManager& m, TweenRecord& r) { m.Complete(r); });
}
int PauseTweensOf(const Object& target) {
  return Each(&target, [](TweenManager&, TweenRecord& r) { r.playing = false; });
}
int PlayTweensOf(const Object& target) {
  return Each(&target, [](TweenManager&, TweenRecord& r) {
    if (!r.complete || r.endless()) r.playing = true;
  });
}
// A paused tween of the target doesn't count; at least one has to be playing. The count from Each
// is ignored for that reason.
bool IsTweening(const Object& target) {
  bool any = false;
  Each(&target, [&any](TweenManager&, TweenRecord& r) { any = any || r.playing; });
  return any;
}
int ActiveTweenCount() {
  TweenManager* m = TweenManager::TryGet();
  return m ? m->ActiveCount() : 0;
}
int PlayingTweenCount() {
  TweenManager* m = TweenManager::TryGet();
  return m ? m->PlayingCount() : 0;
}

}  // namespace engine::tween
