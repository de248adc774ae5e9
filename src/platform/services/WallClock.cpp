/*
 * Keeps one process-wide clock that follows the system time until Set, then moves only by Advance
 * until UseSystemClock. Every call locks the same mutex, so threads may mix them.
 */
#include "platform/services/WallClock.h"

#include <mutex>

namespace engine {
namespace {
struct ClockState {
  std::mutex mutex;
  bool simulated = false;
  WallTime now{};
};
// Built on first use, so it is ready even for calls made during static initialisation.
ClockState& State() {
  static ClockState s;
  return s;
}
}  // namespace

WallTime WallClock::Now() {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.simulated ? s.now : std::chrono::system_clock::now();
}

void WallClock::Set(WallTime now) {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.simulated = true;
  s.now = now;
}

void WallClock::Advance(std::chrono::duration<double> by) {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The cast drops any fraction smaller than one system clock tick.
  if (s.simulated) s.now += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
}

void WallClock::UseSystemClock() {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.simulated = false;
}

bool WallClock::simulated() {
  ClockState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.simulated;
}

}  // namespace engine
