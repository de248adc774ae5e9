#pragma once
// TweenManager: the engine subsystem that owns every tween and advances them once per frame.
// Game code uses the handles and free functions of Tween.h; this is their back end.
//
// Layout: a slot per tween or sequence (a TweenRecord with its driver, a TweenCold with its
// callbacks), handed out by index and generation, and a dense list of root tweens in creation order,
// which is the frame's update order. Most of the time a running tween is only moving its value: the
// update then takes a short step from its 32-byte RootEntry (time, loop length, ease, driver), passing
// loop ends that report nothing on the way, and touches no record. The record falls behind meanwhile;
// every way in (Find, FindToChange, ForEachRoot) brings it up to date first (Sync), and a change or
// anything the short step can't show (a loop end to report, the last loop, a lost target) sends the
// tween back to the full update (Settle), which shows it from its time played alone (Render).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/tween/TweenRecord.h"

namespace engine::tween {

class TweenManager final : public Subsystem {
 public:
  static constexpr int kOrder = 100;

  TweenManager();
  ~TweenManager() override;

  // The running engine's manager, created on first use.
  static TweenManager& Get();
  // The running engine's manager if there is one already; null otherwise.
  static TweenManager* TryGet();

  // A new playing tween moving `driver` (null: a timer) over `duration` seconds.
  TweenId CreateTween(std::unique_ptr<TweenDriver> driver, float duration, std::string_view caller);
  // The same with the driver built in place, inside the tween's record when it is small.
  TweenId CreateTween(const DriverMaker& maker, float duration, std::string_view caller);
  TweenId CreateSequence();

  // The live (not killed) record of a handle, up to date, or null.
  TweenRecord* Find(TweenId id);
  // The same, for a change to the tween: the next update looks at it in full.
  TweenRecord* FindToChange(TweenId id);
  // The outermost sequence holding the record (the record itself when it is a root).
  TweenRecord& Root(TweenRecord& r);

  // Sequence building.
  void Insert(TweenId sequence, double at, TweenId child, bool setsJoinPoint, std::string_view caller);
  void Append(TweenId sequence, TweenId child);
  void Join(TweenId sequence, TweenId child);
  void AppendInterval(TweenId sequence, float seconds);
  void InsertCallback(TweenId sequence, double at, TweenCallback callback, std::string_view caller);

  // Control.
  void Kill(TweenRecord& r, bool complete);
  void Complete(TweenRecord& r);
  void Rewind(TweenRecord& r);

  // Every root tween, or the root tweens whose target is `target` (all when null).
  template <class F>
  int ForEachRoot(const Object* target, F&& fn);
  int ActiveCount() const;
  int PlayingCount() const;

  void Update() override;
  // Endless tweens and sequences that no target can end.
  void DescribeLeftovers(std::vector<std::string>& lines) const override;

 private:
  std::uint32_t Allocate();
  void Free(std::uint32_t index);
  static void ResetSlot(TweenRecord& r);
  TweenId IdOf(std::uint32_t index) const { return {index, Rec(index).generation}; }
  void AddRoot(std::uint32_t index);
  static void CheckDuration(float duration, std::string_view caller);
  TweenRecord& SequenceFor(TweenId id, std::string_view caller);

  void Render(TweenRecord& r, double position, bool silent);
  bool AdvanceInsideLoop(TweenRecord& r, double position);
  bool FastStep(RootEntry& e, double scaled, double unscaled);
  static bool CanGoFast(const TweenRecord& r);
  void MakeFast(TweenRecord& r);
  void Sync(TweenRecord& r);
  void Settle(TweenRecord& r);
  void RenderSequence(TweenRecord& s, double from, double to, bool silent);
  void RenderPass(TweenRecord& s, std::int64_t loop, double a, double b, bool silent);
  void RenderItems(TweenRecord& s, double from, double to, bool inclusive, bool silent);
  void SnapItems(TweenRecord& s, bool toEnd);
  void LoseTarget(TweenRecord& r);
  bool EveryTweenLost(const TweenRecord& s) const;
  bool HasTargetedTween(const TweenRecord& r) const;
  void MarkKilled(TweenRecord& r);
  void Sweep();

  // Slots, in chunks: records never move (callbacks keep references across tweens made meanwhile),
  // and neighbours sit side by side for the frame's update.
  static constexpr std::uint32_t kChunk = 64;
  TweenRecord& Rec(std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
  const TweenRecord& Rec(std::uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
  std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
  std::vector<std::unique_ptr<TweenCold[]>> coldChunks_;
  std::uint32_t count_ = 0;
  std::vector<std::uint32_t> free_;
  std::vector<RootEntry> roots_;  // root tweens in creation order (killed and nested ones until a sweep)
  int updating_ = 0;
  bool dirty_ = false;
};

template <class F>
int TweenManager::ForEachRoot(const Object* target, F&& fn) {
  // Callbacks may add tweens; only those present at the call are visited.
  const std::size_t n = roots_.size();
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    TweenRecord& r = Rec(roots_[i].slot);
    if (r.killed || r.nested) continue;
    if (target && !(r.hasTarget && r.target.slot() == target->GetInstanceID() &&
                    r.target.generationValue() == target->generation()))
      continue;
    Settle(r);
    fn(r);
    ++count;
  }
  return count;
}

}  // namespace engine::tween
