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

// Hot fields first: the frame's update of a running tween reads the first lines only.
struct TweenRecord {
  // Slot bookkeeping.
  std::uint32_t generation = 0;
  bool inUse = false;
  bool killed = false;

  // Shape of the timeline.
  bool isSequence = false;
  bool nested = false;
  std::uint32_t parent = kNoTween;
  double duration = 0;  // one loop
  double delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float overshoot = kCurveDefault;
  float period = 0.f;
  UpdateType update = UpdateType::Normal;
  bool autoKill = true;
  bool relative = false;
  bool from = false;
  bool hasTarget = false;

  // Play state.
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool passOpen = false;  // sequences: the current pass already fired its start-time callbacks
  bool lostNested = false;  // roots: a nested tween lost its target since the last update
  int completedLoops = 0;
  double position = 0;  // time played, delay included

  // The loop a tween was last shown in (time played without the delay), and the part of it safely
  // inside, where neither loop counting nor a loop end needs looking at.
  std::int64_t loop = 0;
  double loopStart = 0;
  double insideFrom = std::numeric_limits<double>::infinity();
  double insideTo = -std::numeric_limits<double>::infinity();

  std::unique_ptr<TweenDriver> driver;  // tweens; null for sequences and delayed calls
  Ref<Object> target;

  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::vector<SequenceItem> items;      // sequences, ordered by start
  double lastInsert = 0;

  bool endless() const { return loops < 0; }
  double total() const {
    return endless() ? std::numeric_limits<double>::infinity() : delay + duration * loops;
  }
};

}  // namespace engine::tween
