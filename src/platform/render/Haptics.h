#pragma once
// Haptics: the phone's haptic-feedback call. Pulses are recorded by kind and game time, per engine
// run (a new engine starts with an empty record), for tests, the bot report and the browser player.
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
  static const std::vector<HapticPulse>& pulses();
  static int Count(HapticKind kind);
  static void Clear();
};

}  // namespace engine
