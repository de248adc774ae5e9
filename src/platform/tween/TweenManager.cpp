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

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() { return Engine::Current().GetSubsystem<TweenManager>(); }

TweenManager* TweenManager::TryGet() {
  Engine* e = Engine::TryCurrent();
  return e ? e->TryGetSubsystem<TweenManager>() : nullptr;
}

void TweenManager::ResetSlot(TweenRecord& r) {
  TweenCold* cold = r.cold;
  r = TweenRecord{};
  *cold = TweenCold{};
  r.cold = cold;
}

void TweenManager::AddRoot(std::uint32_t index) {
  Rec(index).rootPos = static_cast<std::uint32_t>(roots_.size());
  RootEntry e;
  e.slot = index;
  roots_.push_back(e);
}

std::uint32_t TweenManager::Allocate() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = count_++;
    if (index % kChunk == 0) {
      chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
      coldChunks_.push_back(std::make_unique<TweenCold[]>(kChunk));
      for (std::uint32_t i = 0; i < kChunk; ++i) chunks_.back()[i].cold = &coldChunks_.back()[i];
    }
  }
  TweenRecord& r = Rec(index);
  ResetSlot(r);
  r.generation = NextGeneration();
  r.inUse = true;
  return index;
}

void TweenManager::Free(std::uint32_t index) {
  TweenRecord& r = Rec(index);
  for (const SequenceItem& item : r.cold->items)
    if (item.child != kNoTween) Free(item.child);
  ResetSlot(r);  // drops the callbacks and the driver, and what they captured
  free_.push_back(index);
}

void TweenManager::CheckDuration(float duration, std::string_view caller) {
  if (!(duration >= 0.f) || !std::isfinite(duration))
    throw std::invalid_argument(std::string(caller) + ": duration must be a finite number >= 0, got " +
                                std::to_string(duration));
}

TweenId TweenManager::CreateTween(const DriverMaker& maker, float duration, std::string_view caller) {
  CheckDuration(duration, caller);
  const std::uint32_t index = Allocate();
  TweenRecord& r = Rec(index);
  try {
    r.driver.Emplace(maker.size, maker.align, [&](void* where) { return maker.make(where, maker.state); });
  } catch (...) {
    Free(index);
    throw;
  }
  r.duration = duration;
  r.ease = kDefaultEase;
  AddRoot(index);
  return IdOf(index);
}

TweenId TweenManager::CreateTween(std::unique_ptr<TweenDriver> driver, float duration, std::string_view caller) {
  CheckDuration(duration, caller);
  const std::uint32_t index = Allocate();
  TweenRecord& r = Rec(index);
  r.duration = duration;
  r.driver.Adopt(std::move(driver));
  r.ease = kDefaultEase;
  AddRoot(index);
  return IdOf(index);
}

TweenId TweenManager::CreateSequence() {
  const std::uint32_t index = Allocate();
  TweenRecord& r = Rec(index);
  r.isSequence = true;
  r.ease = Ease::Linear;
  AddRoot(index);
  return IdOf(index);
}

TweenRecord* TweenManager::Find(TweenId id) {
  if (id.generation == 0 || id.index >= count_) return nullptr;
  TweenRecord& r = Rec(id.index);
  if (!r.inUse || r.killed || r.generation != id.generation) return nullptr;
  Sync(r);
  return &r;
}

TweenRecord* TweenManager::FindToChange(TweenId id) {
  TweenRecord* r = Find(id);
  if (r) Settle(*r);
  return r;
}

TweenRecord& TweenManager::Root(TweenRecord& r) {
  TweenRecord* p = &r;
  while (p->cold->parent != kNoTween) p = &Rec(p->cold->parent);
  return *p;
}

// --- sequences ---

TweenRecord& TweenManager::SequenceFor(TweenId id, std::string_view caller) {
  TweenRecord* s = Find(id);
  if (!s) throw std::invalid_argument(std::string(caller) + ": the sequence is not active");
  if (!s->isSequence) throw std::invalid_argument(std::string(caller) + ": the handle is not a sequence");
  if (s->started || s->position > 0 || s->nested)
    throw std::invalid_argument(std::string(caller) +
                                ": the sequence has already started or is nested; build it before it plays");
  return *s;
}

void TweenManager::Insert(TweenId sequence, double at, TweenId child, bool setsJoinPoint, std::string_view caller) {
  TweenRecord& s = SequenceFor(sequence, caller);
  if (!(at >= 0) || !std::isfinite(at))
    throw std::invalid_argument(std::string(caller) + ": time must be a finite number >= 0, got " + std::to_string(at));
  TweenRecord* c = FindToChange(child);
  if (!c) throw std::invalid_argument(std::string(caller) + ": the tween to add is not active");
  if (c == &s) throw std::invalid_argument(std::string(caller) + ": a sequence can't hold itself");
  if (c->nested) throw std::invalid_argument(std::string(caller) + ": the tween is already in a sequence");
  if (c->started || c->position > 0)
    throw std::invalid_argument(std::string(caller) + ": the tween has already started");
  if (c->endless())
    throw std::invalid_argument(std::string(caller) + ": a tween with endless loops can't be in a sequence");
  c->nested = true;
  c->cold->parent = sequence.index;
  c->playing = true;
  dirty_ = true;  // its roots_ entry goes at the next sweep
  SequenceItem item;
  item.start = at;
  item.child = child.index;
  // Keep the timeline ordered by start; equal starts keep the order they were added in.
  auto pos = std::upper_bound(s.cold->items.begin(), s.cold->items.end(), at,
                              [](double t, const SequenceItem& i) { return t < i.start; });
  s.cold->items.insert(pos, std::move(item));
  s.duration = std::max(s.duration, at + ChildLength(*c));
  if (setsJoinPoint) s.cold->lastInsert = at;
}

void TweenManager::Append(TweenId sequence, TweenId child) {
  TweenRecord& s = SequenceFor(sequence, "Sequence::Append");
  Insert(sequence, s.duration, child, true, "Sequence::Append");
}

void TweenManager::Join(TweenId sequence, TweenId child) {
  TweenRecord& s = SequenceFor(sequence, "Sequence::Join");
  Insert(sequence, s.cold->lastInsert, child, true, "Sequence::Join");
}

void TweenManager::AppendInterval(TweenId sequence, float seconds) {
  TweenRecord& s = SequenceFor(sequence, "Sequence::AppendInterval");
  if (!(seconds >= 0.f) || !std::isfinite(seconds))
    throw std::invalid_argument("Sequence::AppendInterval: seconds must be a finite number >= 0, got " +
                                std::to_string(seconds));
  s.duration += seconds;
}

void TweenManager::InsertCallback(TweenId sequence, double at, TweenCallback callback, std::string_view caller) {
  TweenRecord& s = SequenceFor(sequence, caller);
  if (!(at >= 0) || !std::isfinite(at))
    throw std::invalid_argument(std::string(caller) + ": time must be a finite number >= 0, got " + std::to_string(at));
  SequenceItem item;
  item.start = at;
  item.callback = std::move(callback);
  auto pos = std::upper_bound(s.cold->items.begin(), s.cold->items.end(), at,
                              [](double t, const SequenceItem& i) { return t < i.start; });
  s.cold->items.insert(pos, std::move(item));
  s.duration = std::max(s.duration, at);
}

// --- control ---

void TweenManager::LoseTarget(TweenRecord& r) {
  // Quietly: no OnComplete, no log line; a nested tween just drops out of its sequence, which the
  // next update looks at (a sequence left with no tween of a live target goes too).
  if (r.nested) Root(r).lostNested = true;
  MarkKilled(r);
}

bool TweenManager::EveryTweenLost(const TweenRecord& s) const {
  int tweens = 0;
  for (const SequenceItem& item : s.cold->items) {
    if (item.child == kNoTween) continue;
    const TweenRecord& c = Rec(item.child);
    if (!c.killed && !(c.isSequence && EveryTweenLost(c))) return false;
    ++tweens;
  }
  return tweens > 0;
}

bool TweenManager::HasTargetedTween(const TweenRecord& r) const {
  if (r.hasTarget) return true;
  if (!r.isSequence) return false;
  for (const SequenceItem& item : r.cold->items)
    if (item.child != kNoTween && HasTargetedTween(Rec(item.child))) return true;
  return false;
}

void TweenManager::DescribeLeftovers(std::vector<std::string>& lines) const {
  for (const RootEntry& e : roots_) {
    const TweenRecord& r = Rec(e.slot);
    if (!r.inUse || r.killed || r.nested || !r.endless() || HasTargetedTween(r)) continue;
    lines.push_back(std::string("an endless ") + (r.isSequence ? "sequence" : "tween") +
                    " without a target (it never ends; kill it with its owner)");
  }
}

void TweenManager::MarkKilled(TweenRecord& r) {
  if (r.killed) return;
  Settle(r);
  r.killed = true;
  r.playing = false;
  dirty_ = true;
  for (const SequenceItem& item : r.cold->items)
    if (item.child != kNoTween) MarkKilled(Rec(item.child));
  Call(r.cold->onKill, "OnKill");
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
  Settle(r);
  if (r.killed) return;
  if (complete && !r.nested) Complete(r);
  MarkKilled(r);
}

void TweenManager::Complete(TweenRecord& r) {
  Settle(r);
  if (r.killed || r.nested) return;
  if (r.endless()) {
    // Ends the loop it is in and then counts as complete.
    const double q = std::max(0.0, r.position - r.delay);
    const double end = r.duration > 0 ? (std::floor(q / r.duration) + 1) * r.duration : 0.0;
    Render(r, r.delay + end, false);
    if (r.killed) return;
    if (!r.complete) {
      r.complete = true;
      Call(r.cold->onComplete, "OnComplete");
    }
  } else if (!r.complete || !r.started) {
    Render(r, r.total(), false);
  }
  if (r.killed) return;
  if (r.cold->autoKill)
    MarkKilled(r);
  else
    r.playing = false;
}

void TweenManager::Rewind(TweenRecord& r) {
  Settle(r);
  if (r.killed || r.nested) return;
  if (r.started) {
    if (r.isSequence) {
      r.cold->passOpen = false;
      SnapItems(r, false);
      if (r.killed) return;
    } else if (r.driver) {
      const float e = Evaluate(r.ease, 0.f, r.cold->overshoot, r.cold->period);
      if (!r.driver->Apply(e, 0)) {
        LoseTarget(r);
        return;
      }
    }
  }
  r.position = 0;
  r.complete = false;
  r.completedLoops = 0;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const RootEntry& e : roots_) {
    const TweenRecord& r = Rec(e.slot);
    if (!r.killed && !r.nested) ++n;
  }
  return n;
}

int TweenManager::PlayingCount() const {
  int n = 0;
  for (const RootEntry& e : roots_) {
    const TweenRecord& r = Rec(e.slot);
    if (!r.killed && !r.nested && r.playing) ++n;
  }
  return n;
}

// The common case of Render: a started tween moving within one loop, away from both its ends. No
// loop ends, nothing completes, so only the value and OnUpdate remain; the result is Render's.
inline __attribute__((always_inline)) bool TweenManager::AdvanceInsideLoop(TweenRecord& r, double position) {
  if (r.isSequence || !r.driver || !r.started) return false;
  const double q = position - r.delay, oq = r.position - r.delay;
  if (!InsideLoop(r, q) || !InsideLoop(r, oq)) return false;
  r.position = position;
  const double t = q - r.loopStart;
  const bool backwards = r.loopType == LoopType::Yoyo && (r.loop % 2) == 1;
  const double local = backwards ? r.duration - t : t;
  const float e = EaseAt(r, static_cast<float>(local / r.duration));
  const int increments = r.loopType == LoopType::Incremental ? static_cast<int>(r.loop) : 0;
  if (!r.driver->Apply(e, increments)) {
    LoseTarget(r);
    return true;
  }
  r.completedLoops = static_cast<int>(r.loop);
  r.complete = false;
  if (r.hasOnUpdate) Call(r.cold->onUpdate, "OnUpdate");
  return true;
}

// --- short steps: a running tween advanced from its RootEntry ---

// A started, playing tween well inside a loop, with nothing but its value to show until it nears
// the loop's end, can take short steps.
bool TweenManager::CanGoFast(const TweenRecord& r) {
  if (!r.playing || !r.started || r.complete || !r.driver || r.isSequence || r.nested || r.lostNested) return false;
  return InsideLoop(r, r.position - r.delay);
}

void TweenManager::MakeFast(TweenRecord& r) {
  RootEntry& e = roots_[r.rootPos];
  e.t = (r.position - r.delay) - r.loopStart;
  e.duration = r.duration;
  e.driver = r.driver.get();
  e.ease = static_cast<std::uint8_t>(r.ease);
  std::uint8_t bits = RootEntry::kFast;
  if (r.loopType == LoopType::Yoyo && (r.loop % 2) == 1) bits |= RootEntry::kBackwards;
  if (r.loopType == LoopType::Yoyo) bits |= RootEntry::kYoyo;
  if (r.loopType == LoopType::Incremental) bits |= RootEntry::kIncremental;
  if (r.update == UpdateType::Unscaled) bits |= RootEntry::kUnscaled;
  if (r.hasOnUpdate) bits |= RootEntry::kOnUpdate;
  if (r.hasTarget) bits |= RootEntry::kTarget;
  e.bits = bits;
  // The loop ends it may pass by itself: none when each one is reported, else those before its last.
  constexpr std::int64_t kMost = std::numeric_limits<std::uint16_t>::max();
  const std::int64_t turns = r.hasOnStepComplete ? 0 : r.endless() ? kMost : r.loops - 1 - r.loop;
  e.turns = static_cast<std::uint16_t>(std::clamp<std::int64_t>(turns, 0, kMost));
  r.turnsGranted = e.turns;
  r.fast = true;
}

// Brings a fast tween's record up to date with the short steps taken since (it stays fast).
void TweenManager::Sync(TweenRecord& r) {
  if (!r.fast) return;
  RootEntry& e = roots_[r.rootPos];
  if (const int passed = r.turnsGranted - e.turns; passed > 0) {
    RememberLoop(r, r.loop + passed);
    r.completedLoops = static_cast<int>(r.loop);
    r.turnsGranted = e.turns;
  }
  r.position = r.delay + (r.loopStart + e.t);
}

// The same, and the next update looks at the tween in full.
void TweenManager::Settle(TweenRecord& r) {
  if (!r.fast) return;
  Sync(r);
  r.fast = false;
  roots_[r.rootPos].bits = 0;
}

// Reads the entry and the driver only (the record too for a target, an incremental loop, OnUpdate
// or a curve with settings). False, with the record settled, when the step needs Render.
inline __attribute__((always_inline)) bool TweenManager::FastStep(RootEntry& e, double scaled, double unscaled) {
  const std::uint32_t slot = e.slot;
  if ((e.bits & RootEntry::kTarget) && !Rec(slot).target) {
    Settle(Rec(slot));
    return false;
  }
  const double len = e.duration;
  double t = e.t + ((e.bits & RootEntry::kUnscaled) ? unscaled : scaled);
  if (!(t < len * kInsideEnd)) {
    // A loop end passed with nothing to report: the next loop starts, the way Render would show it.
    t -= len;
    if (e.turns == 0 || !(t > len * kInsideStart && t < len * kInsideEnd)) {
      Settle(Rec(slot));
      return false;
    }
    --e.turns;
    if (e.bits & RootEntry::kYoyo) e.bits ^= RootEntry::kBackwards;
  }
  e.t = t;
  const double local = (e.bits & RootEntry::kBackwards) ? len - t : t;
  const auto linear = static_cast<float>(local / len);
  const auto ease = static_cast<Ease>(e.ease);
  const float v = ease == Ease::OutQuad || ease == Ease::Linear ? EvaluateInline(ease, linear)
                                                                : EaseAt(Rec(slot), linear);
  int increments = 0;
  if (e.bits & RootEntry::kIncremental) {
    const TweenRecord& r = Rec(slot);
    increments = static_cast<int>(r.loop + (r.turnsGranted - e.turns));
  }
  const bool onUpdate = (e.bits & RootEntry::kOnUpdate) != 0;
  // The setter is the caller's code: it may add tweens (moving roots_) or kill this one.
  if (!e.driver->Apply(v, increments)) {
    LoseTarget(Rec(slot));
    return true;
  }
  if (onUpdate) Call(Rec(slot).cold->onUpdate, "OnUpdate");
  return true;
}

// --- the frame ---

void TweenManager::Update() {
  ++updating_;
  const double scaled = Time::deltaTime();
  const double unscaled = Time::unscaledDeltaTime();
  // Tweens made by callbacks below land past `n` and start advancing next frame.
  const std::size_t n = roots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if ((roots_[i].bits & RootEntry::kFast) && FastStep(roots_[i], scaled, unscaled)) continue;
    TweenRecord& r = Rec(roots_[i].slot);
    if (r.killed || r.nested) continue;
    // A paused or kept tween whose target is gone dies too (with its kill callback), and so does an
    // endless or paused sequence without a target whose every tween lost its own: neither could
    // ever do anything again.
    if ((r.hasTarget && !r.target) ||
        (r.lostNested && !r.hasTarget && (r.endless() || !r.playing) && EveryTweenLost(r))) {
      LoseTarget(r);
      continue;
    }
    r.lostNested = false;
    if (!r.playing) continue;
    const double dt = r.update == UpdateType::Unscaled ? unscaled : scaled;
    const double next = std::min(r.position + dt, r.total());
    if (!AdvanceInsideLoop(r, next)) Render(r, next, false);
    if (r.killed) continue;
    if (!r.complete) {
      if (CanGoFast(r)) MakeFast(r);
      continue;
    }
    if (r.cold->autoKill)
      MarkKilled(r);
    else
      r.playing = false;
  }
  --updating_;
  if (dirty_) Sweep();
}

void TweenManager::Sweep() {
  dirty_ = false;
  std::size_t out = 0;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    const RootEntry e = roots_[i];
    TweenRecord& r = Rec(e.slot);
    // Freed with its sequence earlier in this sweep (nested after the last one, so its entry is
    // still here): dropped, or the free slot would stay a root and later be handed out twice.
    if (!r.inUse) continue;
    if (r.nested && !r.killed) continue;  // now owned by its sequence
    if (r.killed) {
      if (!r.nested) Free(e.slot);  // nested ones are freed with their sequence
      continue;
    }
    r.rootPos = static_cast<std::uint32_t>(out);
    roots_[out++] = e;
  }
  roots_.resize(out);
}

}  // namespace engine::tween
