#pragma once
// TweenDriver: what a tween moves. The manager owns the timeline; a driver reads the start value once
// and writes the value for an eased progress. Internal to the tween library.
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/math/Math.h"

namespace engine::tween {

class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Reads the start value when the tween starts. `relative`: the end is an offset from the start;
  // `from`: play from the end to the current value. False if what it moves is gone.
  virtual bool Begin(bool relative, bool from) = 0;
  // Writes the value at eased progress `e`, plus `increments` whole loops (incremental loops).
  // False if what it moves is gone.
  virtual bool Apply(float e, int increments) = 0;
};

// Arithmetic of the tweenable value types. Integers round to the nearest, ties to even.
namespace values {
inline float Combine(float s, float c, double f) { return static_cast<float>(s + c * f); }
inline double Combine(double s, double c, double f) { return s + c * f; }
inline int Combine(int s, int c, double f) { return static_cast<int>(std::nearbyint(s + c * f)); }
inline std::int64_t Combine(std::int64_t s, std::int64_t c, double f) {
  return s + static_cast<std::int64_t>(std::nearbyint(static_cast<double>(c) * f));
}
template <class V>
V Combine(const V& s, const V& c, double f) {
  return s + c * static_cast<float>(f);
}
inline Color Combine(const Color& s, const Color& c, double f) {
  const float k = static_cast<float>(f);
  return {s.r + c.r * k, s.g + c.g * k, s.b + c.b * k, s.a + c.a * k};
}
template <class T> T Add(const T& a, const T& b) { return a + b; }
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <class T> T Sub(const T& a, const T& b) { return a - b; }
inline Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
}  // namespace values

// A value read and written through a getter and a setter of their own types: a tween made by
// tween::To calls the caller's lambdas directly, with no std::function in between.
template <class T, class G, class S>
class AccessorDriver final : public TweenDriver {
 public:
  AccessorDriver(G getter, S setter, T endValue) : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  bool Begin(bool relative, bool from) override {
    const T current = getter_();
    if (from) {
      start_ = relative ? values::Add(current, end_) : end_;
      end_ = current;
    } else {
      start_ = current;
      if (relative) end_ = values::Add(current, end_);
    }
    change_ = values::Sub(end_, start_);
    return true;
  }
  bool Apply(float e, int increments) override {
    setter_(values::Combine(start_, change_, static_cast<double>(e) + increments));
    return true;
  }

 private:
  G getter_;
  S setter_;
  T start_{}, end_{}, change_{};
};

template <class T>
using ValueDriver = AccessorDriver<T, std::function<T()>, std::function<void(T)>>;

}  // namespace engine::tween
