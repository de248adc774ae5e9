#pragma once
// Haptics: the phone's haptic-feedback call. Pulses are recorded by kind and game time, per engine
// run (a new engine starts with an empty record), for tests, the bot report and the browser player.
// The record keeps the latest pulses and counts every one, so a long run stays bounded.
#include <vector>

namespace engine {

enum class HapticKind { Light, Medium, Heavy, Success, Warning, Failure, Selection };

const char* HapticKindName(HapticKind kind);

struct HapticPulse {
  HapticKind kind = HapticKind::Light;
  double time = 0.0;  // game time
  long long frame = 0;
};

class Haptics {
 public:
  Haptics() = delete;
  static void Pulse(HapticKind kind);
  // The latest pulses, oldest first (at least the last 256).
  static const std::vector<HapticPulse>& pulses();
  // Pulses of the run, all of them.
  static int Count(HapticKind kind);
  static int Total();
  static void Clear();
};

}  // namespace engine
