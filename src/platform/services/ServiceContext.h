#pragma once
// ServiceContext: what every simulator shares: the record, the callback queue, the simulated network
// and the services' own seeded generator. The service host owns it.
#include <cstdint>

#include "platform/services/MainThreadQueue.h"
#include "platform/services/ServiceRecorder.h"

namespace engine {

// splitmix64: small, fast and the same sequence everywhere, unlike the standard distributions.
class ServiceRandom {
 public:
  explicit ServiceRandom(std::uint64_t seed = 1) : state_(seed) {}
  void Seed(std::uint64_t seed) { state_ = seed; }
  std::uint64_t NextU64() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double Value() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }
  // True with probability p (never for p <= 0, always for p >= 1).
  bool Chance(double p) { return Value() < p; }

 private:
  std::uint64_t state_;
};

struct ServiceContext {
  ServiceRecorder recorder;
  MainThreadQueue queue;
  ServiceRandom random;
  bool online = true;
};

}  // namespace engine
