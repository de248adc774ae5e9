/*
 * Drives component coroutines as a list of tasks, each holding the outermost routine (root), the
 * suspended one to resume (leaf) and its wait. Start runs a routine to its first wait, and Tick
 * resumes those whose wait is over. During a resume, g_wait and g_leaf point at locals of Resume,
 * through which the awaiters report the next wait and leaf. Stopping only marks a task or changes
 * its owner's epoch; frames are freed by the sweep in Tick or by Clear.
 */
#include "platform/core/CoroutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
CoroutineWait* g_wait = nullptr;
std::coroutine_handle<>* g_leaf = nullptr;
}  // namespace

namespace detail {
CoroutineWait* CurrentWait() { return g_wait; }
std::coroutine_handle<>* CurrentLeaf() { return g_leaf; }
double GameClock() { return Time::state().time; }
double RealClock() { return Time::state().unscaledTime; }
std::int64_t FrameClock() { return Time::state().frameCount; }
}  // namespace detail

CoroutineScheduler::~CoroutineScheduler() { Clear(); }

void CoroutineScheduler::Clear() {
  for (Task& t : tasks_)
    if (t.root) t.root.destroy();
  tasks_.clear();
}

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine routine) {
  if (!routine.valid()) return {};
  Task t;
  t.id = nextId_++;
  t.ownerSlot = owner.GetInstanceID();
  t.ownerGeneration = owner.generation();
  t.ownerEpoch = owner.coroutineEpoch_;
  t.root = routine.release();
  t.leaf = t.root;
  tasks_.push_back(std::move(t));
  CoroutineHandle h{tasks_.back().id};
  Resume(tasks_.size() - 1);
  return h;
}

// Ids start at 1, so an empty handle matches nothing. A routine that stops itself runs on to its
// next suspension and is not resumed after that.
void CoroutineScheduler::Stop(CoroutineHandle handle) {
  for (Task& t : tasks_)
    if (t.id == handle.id) t.stopped = true;
}

// A routine started at epoch 0 no longer matches once this makes it 1; one started afterwards
// records 1 and runs.
void CoroutineScheduler::StopAll(const Component& owner) {
  // O(1): the routines see the new epoch the next time they are looked at.
  ++const_cast<Component&>(owner).coroutineEpoch_;
}

bool CoroutineScheduler::Stopped(const Task& t) const {
  if (t.stopped || !t.root || t.root.done()) return true;
  auto* owner = static_cast<const Component*>(Object::Resolve(t.ownerSlot, t.ownerGeneration));
  return !owner || owner->coroutineEpoch_ != t.ownerEpoch;
}

std::size_t CoroutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [this](const Task& t) { return !Stopped(t); }));
}

// A 0.5 s wait begun at time 2.0 in frame 10 has until = 2.5 and ends at the first Tick from frame
// 11 on whose clock has reached 2.5.
bool CoroutineScheduler::Ready(const Task& t) const {
  const TimeState& time = Time::state();
  switch (t.wait.kind) {
    case CoroutineWait::Kind::None: return true;
    case CoroutineWait::Kind::NextFrame: return time.frameCount > t.wait.frame;
    // A timed wait never ends in the frame it began, however short (zero included).
    case CoroutineWait::Kind::GameSeconds: return time.frameCount > t.wait.frame && time.time >= t.wait.until;
    case CoroutineWait::Kind::RealSeconds: return time.frameCount > t.wait.frame && time.unscaledTime >= t.wait.until;
    case CoroutineWait::Kind::Until: return !t.wait.pred || t.wait.pred();
    case CoroutineWait::Kind::While: return !t.wait.pred || !t.wait.pred();
  }
  return true;
}

void CoroutineScheduler::Resume(std::size_t index) {
  // Resume through locals: the routine may start others, which grows tasks_ and moves its elements.
  CoroutineWait wait;
  std::coroutine_handle<> leaf = tasks_[index].leaf;
  std::uint64_t id = tasks_[index].id;
  // A routine may start another from its own body; after that nested Resume, the outer routine's
  // awaiters must write to the outer locals again.
  CoroutineWait* savedWait = g_wait;
  std::coroutine_handle<>* savedLeaf = g_leaf;
  std::uint64_t savedRunning = running_;
  g_wait = &wait;
  g_leaf = &leaf;
  running_ = id;
  leaf.resume();
  g_wait = savedWait;
  g_leaf = savedLeaf;
  running_ = savedRunning;

  // Tasks only move at the sweep at the end of Tick, so the index still names it (unless a Clear
  // emptied the list meanwhile).
  if (index >= tasks_.size() || tasks_[index].id != id) return;
  auto it = tasks_.begin() + static_cast<std::ptrdiff_t>(index);
  it->wait = std::move(wait);
  it->leaf = leaf;
  if (it->root.done()) Finish(*it);
}

// An exception in an awaited routine is rethrown into the one awaiting it, so only what the root
// left uncaught is logged here.
void CoroutineScheduler::Finish(Task& t) {
  if (auto err = t.root.promise().error) {
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      Debug::LogError(Str("coroutine stopped by an exception: ", e.what()));
    } catch (...) {
      Debug::LogError("coroutine stopped by an exception");
    }
  }
  t.stopped = true;
}

void CoroutineScheduler::Tick() {
  // Fixed beforehand: a routine started during this pass has already run to its first wait and is
  // not looked at until the next Tick.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n && i < tasks_.size(); ++i) {
    Task& t = tasks_[i];
    if (t.stopped || !t.root || t.root.done()) continue;
    auto* owner = static_cast<Component*>(Object::Resolve(t.ownerSlot, t.ownerGeneration));
    // An inactive object ends its routines for good; reactivating it does not continue them.
    if (!owner || owner->coroutineEpoch_ != t.ownerEpoch || !owner->gameObject().activeInHierarchy()) {
      t.stopped = true;
      continue;
    }
    if (!Ready(t)) continue;
    Resume(i);
  }
  // Free what ended; a routine never frees itself while it runs.
  auto dead = std::remove_if(tasks_.begin(), tasks_.end(), [this](Task& t) {
    if (!Stopped(t) || t.id == running_) return false;
    // This also destroys any awaited Coroutine held in the root's frame, so the leaf is not freed
    // separately.
    if (t.root) t.root.destroy();
    t.root = {};
    return true;
  });
  tasks_.erase(dead, tasks_.end());
}

}  // namespace engine
