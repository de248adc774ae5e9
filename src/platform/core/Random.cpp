/*
 * Draws from one shared generator, so each call moves the sequence on for whoever draws next, and
 * InitState restarts it for all of them. Ranges reduce a single raw draw, while sphere and circle
 * points are redrawn until they fit, so they use up a varying number of draws.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace engine {
namespace {
struct Xoshiro {
  std::uint64_t s[4] = {1, 2, 3, 4};
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
  void Seed(std::uint64_t seed) {
    // splitmix64 spreads any seed (0 too) over the whole state.
    for (auto& word : s) {
      std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }
};
// Seeded with 1 on first use, so a run that never calls InitState gets the sequence of
// InitState(1).
Xoshiro& Gen() {
  static Xoshiro g = [] {
    Xoshiro x;
    x.Seed(1);
    return x;
  }();
  return g;
}
// 24 random bits as a float in [0, 1).
float Unit() { return static_cast<float>(Gen().Next() >> 40) * (1.f / 16777216.f); }
}  // namespace

void Random::InitState(std::uint64_t seed) { Gen().Seed(seed); }
std::uint64_t Random::NextU64() { return Gen().Next(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the span of the full int range overflows int. Range(-3, 4) has span
  // 7, so remainders 0 to 6 give -3 to 3.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Gen().Next() % span));
}

float Random::Range(float min, float max) {
  // Inclusive of both ends: 2^24 + 1 evenly spaced values.
  const float t = static_cast<float>(Gen().Next() % 16777217ull) / 16777216.f;
  return min + (max - min) * t;
}

float Random::value() { return Range(0.f, 1.f); }

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v{Unit() * 2.f - 1.f, Unit() * 2.f - 1.f, Unit() * 2.f - 1.f};
    // Points outside are redrawn, not scaled in, which would crowd them along the diagonals; about
    // 52% of tries pass.
    if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.f) return v;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v{Unit() * 2.f - 1.f, Unit() * 2.f - 1.f};
    if (v.x * v.x + v.y * v.y <= 1.f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len > 1e-4f) return v / len;
  }
}

}  // namespace engine
