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

// What the frame's update reads only to fire a callback, end a tween, walk a sequence or ease by a
// curve with settings (Back, Elastic).
struct TweenCold {
  float overshoot = kCurveDefault;
  float period = 0.f;
  bool autoKill = true;
  bool relative = false;
  bool from = false;
  bool passOpen = false;  // sequences: the current pass already fired its start-time callbacks
  std::uint32_t parent = kNoTween;

  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::vector<SequenceItem> items;  // sequences, ordered by start
  double lastInsert = 0;
};

// The whole play state of a tween but its callbacks. A running tween well inside its loop is
// advanced from its RootEntry alone; this record is read then only for its driver (the last cache
// line, with the target), and brought up to date (TweenManager::Sync) before anything else reads it.
struct alignas(64) TweenRecord {
  double position = 0;  // time played, delay included
  double delay = 0;
  double duration = 0;  // one loop
  // The loop a tween was last shown in (time played without the delay) starts at loopStart.
  double loopStart = 0;
  std::int64_t loop = 0;
  TweenCold* cold = nullptr;  // the manager's, for the same slot; kept when the record is reset
  int loops = 1;              // -1: endless
  int completedLoops = 0;
  std::uint32_t generation = 0;
  std::uint32_t rootPos = 0;       // index of its RootEntry while it is a root
  std::uint16_t turnsGranted = 0;  // while fast: the loop ends its RootEntry was allowed to pass
  Ease ease = kDefaultEase;
  UpdateType update = UpdateType::Normal;
  LoopType loopType = LoopType::Restart;

  bool inUse = false;
  bool fast = false;  // its RootEntry advances it (see TweenManager::MakeFast)
  bool hasTarget = false;
  bool hasOnUpdate = false;
  bool hasOnStepComplete = false;
  bool killed = false;
  bool started = false;
  bool playing = true;
  bool complete = false;
  bool isSequence = false;
  bool nested = false;
  bool lostNested = false;  // roots: a nested tween lost its target since the last update

  // The last line: what a short step reads besides its RootEntry.
  alignas(64) DriverSlot driver;  // tweens; empty for sequences and delayed calls
  Ref<Object> target;

  bool endless() const { return loops < 0; }
  double total() const { return endless() ? std::numeric_limits<double>::infinity() : delay + duration * loops; }
};

// One root tween in update order, with everything a short step of a running tween needs: the frame's
// update walks these, 32 bytes each, and touches a tween's record only for its driver.
struct RootEntry {
  double t = 0;         // while fast: time played inside the current loop
  double duration = 0;  // while fast: one loop
  TweenDriver* driver = nullptr;
  std::uint32_t slot = 0;
  std::uint16_t turns = 0;  // while fast: loop ends it may still pass by itself
  std::uint8_t ease = 0;
  std::uint8_t bits = 0;  // kFast... below

  static constexpr std::uint8_t kFast = 1, kBackwards = 2, kYoyo = 4, kIncremental = 8, kUnscaled = 16, kOnUpdate = 32,
                                kTarget = 64;
};
static_assert(sizeof(RootEntry) == 32);

}  // namespace engine::tween
