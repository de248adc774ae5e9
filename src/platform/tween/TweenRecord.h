#pragma once
// TweenRecord: the manager's state of one tween or sequence. Internal to the tween library.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenDriver.h"

namespace engine::tween {

inline constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
  double start = 0;
  std::uint32_t child = kNoTween;  // slot of the nested tween; kNoTween for a callback
  TweenCallback callback;
};

// What the frame's update rarely reads: the loop count, the callbacks, a sequence's timeline.
struct TweenCold {
  double insideFrom = std::numeric_limits<double>::infinity();
  double insideTo = -std::numeric_limits<double>::infinity();
  std::int64_t loop = 0;
  float overshoot = kCurveDefault;
  float period = 0.f;

  // Slot bookkeeping.
  std::uint32_t generation = 0;
  bool inUse = false;

  // Shape of the timeline and the rest of the play state.
  bool autoKill = true;
  bool relative = false;
  bool from = false;
  LoopType loopType = LoopType::Restart;
  std::uint32_t parent = kNoTween;
  int loops = 1;  // -1: endless
  int completedLoops = 0;
  bool passOpen = false;    // sequences: the current pass already fired its start-time callbacks
  bool lostNested = false;  // roots: a nested tween lost its target since the last update

  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::vector<SequenceItem> items;  // sequences, ordered by start
  double lastInsert = 0;
};

// Two cache lines, laid out for the frame's update: a running tween's short step reads the first
// (its time) and the second (its driver, held inline when small, and its target) and nothing else.
struct alignas(64) TweenRecord {
  // Set by the frame's update when nothing but the value can change at the next one (a started,
  // playing tween well inside a loop); anything done to the tween from outside clears it.
  bool fast = false;
  bool hasTarget = false;
  bool hasOnUpdate = false;
  bool backwards = false;  // the loop it was last shown in plays backwards (yoyo)
  Ease ease = kDefaultEase;
  UpdateType update = UpdateType::Normal;
  bool killed = false;
  bool started = false;
  int increments = 0;  // whole loops added by incremental loops, for the loop last shown
  bool playing = true;
  bool complete = false;
  bool isSequence = false;
  bool nested = false;
  double position = 0;  // time played, delay included
  double delay = 0;
  double duration = 0;  // one loop
  // The loop a tween was last shown in (time played without the delay) starts at loopStart; from
  // cold->insideFrom to cold->insideTo a time is safely inside it, where neither loop counting nor
  // a loop end needs looking at.
  double loopStart = 0;
  TweenCold* cold = nullptr;  // the manager's, for the same slot; kept when the record is reset

  DriverSlot driver;  // tweens; empty for sequences and delayed calls
  Ref<Object> target;

  bool endless() const { return cold->loops < 0; }
  double total() const {
    return endless() ? std::numeric_limits<double>::infinity() : delay + duration * cold->loops;
  }
};

}  // namespace engine::tween
