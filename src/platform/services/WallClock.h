#pragma once
// WallClock: the device's local date and time, for what the phone's calendar decides (notification
// fire times, launch dates). Live runs read the system clock; headless runs and tests set a simulated
// time, which then moves only when told (Advance; the service host advances it by each frame's real
// time), so that the same run gives the same dates.
#include <chrono>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  static WallTime Now();
  // Simulated from now on, starting at `now`.
  static void Set(WallTime now);
  // Moves a simulated clock on; does nothing to the system clock.
  static void Advance(std::chrono::duration<double> by);
  static void UseSystemClock();
  static bool simulated();
};

}  // namespace engine
