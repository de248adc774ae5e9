#pragma once
// Random: the engine's seeded generator (xoshiro256**), the same sequence for the same seed everywhere.
#include <cstdint>

#include "platform/math/Math.h"

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  static std::uint64_t NextU64();
};

}  // namespace engine
