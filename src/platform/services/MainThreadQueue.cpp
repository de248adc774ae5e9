/*
 * Holds callbacks with a due frame and a due time under one mutex, and hands back those for which
 * both have come. The Post variants differ only in the two values they give Push; Deliver takes
 * the due batch out under the lock, sorts it, then runs it.
 */
#include "platform/services/MainThreadQueue.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace engine {

void MainThreadQueue::Push(std::int64_t dueFrame, double dueTime, Callback fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back(Item{dueFrame, dueTime, nextSeq_++, std::move(fn)});
}

void MainThreadQueue::Post(Callback fn) { Push(Time::frameCount(), Time::unscaledTimeAsDouble(), std::move(fn)); }

void MainThreadQueue::PostAfterFrames(int frames, Callback fn) {
  Push(Time::frameCount() + std::max(0, frames), Time::unscaledTimeAsDouble(), std::move(fn));
}

void MainThreadQueue::PostAfterSeconds(double seconds, Callback fn) {
  // A small tolerance so that a delay of exactly n frames of dt lands on the n-th frame.
  Push(Time::frameCount(), Time::unscaledTimeAsDouble() + std::max(0.0, seconds) - 1e-7, std::move(fn));
}

void MainThreadQueue::PostFromAnyThread(Callback fn) {
  // The lowest possible frame and time are due at once, and they sort ahead of callbacks posted
  // with a clock time.
  Push(std::numeric_limits<std::int64_t>::min(), -std::numeric_limits<double>::infinity(), std::move(fn));
}

void MainThreadQueue::Deliver() {
  const std::int64_t frame = Time::frameCount();
  const double now = Time::unscaledTimeAsDouble();
  std::vector<Item> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Items still waiting move to the front, so the due ones form a tail that can be moved out and
    // erased.
    auto split = std::stable_partition(items_.begin(), items_.end(),
                                       [&](const Item& i) { return !(i.dueFrame <= frame && i.dueTime <= now); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
    items_.erase(split, items_.end());
  }
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    if (a.dueTime != b.dueTime) return a.dueTime < b.dueTime;
    return a.seq < b.seq;
  });
  // The lock is released by now, so a callback may post again without deadlock; Clear no longer
  // reaches this batch.
  for (Item& item : due) {
    try {
      item.fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("exception in a service callback: ") + e.what());
    }
  }
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.clear();
}

}  // namespace engine
