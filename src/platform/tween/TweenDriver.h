#pragma once
// TweenDriver: what a tween moves. The manager owns the timeline; a driver reads the start value once
// and writes the value for an eased progress. Internal to the tween library.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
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

// How to build a driver in place: `make` constructs it at `where` from `state`.
struct DriverMaker {
  std::size_t size;
  std::size_t align;
  TweenDriver* (*make)(void* where, void* state);
  void* state;
};

// Where a tween's driver lives: small drivers (a tween::To of a number through two lambdas that
// hold a pointer or two) inside the tween's own record, next to the time it reads with them; others
// on the heap. Move-assigned only from an empty slot (a record being reset).
class DriverSlot {
 public:
  static constexpr std::size_t kInlineSize = 48;

  DriverSlot() = default;
  DriverSlot(const DriverSlot&) = delete;
  DriverSlot& operator=(const DriverSlot&) = delete;
  DriverSlot& operator=(DriverSlot&& other) noexcept {
    Reset();
    if (other.bits_ & kHeap) {
      bits_ = other.bits_;
      other.bits_ = 0;
    }
    return *this;
  }
  ~DriverSlot() { Reset(); }

  void Adopt(std::unique_ptr<TweenDriver> d) {
    Reset();
    if (d) bits_ = reinterpret_cast<std::uintptr_t>(d.release()) | kHeap;
  }
  // Builds a driver of `size` bytes with `make`, which constructs it at the address given.
  template <class Make>
  void Emplace(std::size_t size, std::size_t align, Make&& make) {
    Reset();
    if (size <= kInlineSize && align <= alignof(std::uint64_t)) {
      bits_ = reinterpret_cast<std::uintptr_t>(make(static_cast<void*>(buffer_)));
      return;
    }
    void* memory = ::operator new(size);
    TweenDriver* d;
    try {
      d = make(memory);
    } catch (...) {
      ::operator delete(memory);
      throw;
    }
    bits_ = reinterpret_cast<std::uintptr_t>(d) | kHeap;
  }
  void Reset() noexcept {
    TweenDriver* d = get();
    if (!d) return;
    if (bits_ & kHeap)
      delete d;
    else
      d->~TweenDriver();
    bits_ = 0;
  }

  TweenDriver* get() const { return reinterpret_cast<TweenDriver*>(bits_ & ~kHeap); }
  TweenDriver* operator->() const { return get(); }
  explicit operator bool() const { return bits_ != 0; }

 private:
  // The driver's address; its lowest bit (always 0 in an address of a driver) says it is on the heap.
  static constexpr std::uintptr_t kHeap = 1;
  std::uintptr_t bits_ = 0;
  alignas(std::uint64_t) unsigned char buffer_[kInlineSize];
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
template <class T>
T Add(const T& a, const T& b) {
  return a + b;
}
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <class T>
T Sub(const T& a, const T& b) {
  return a - b;
}
inline Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
}  // namespace values

// A value read and written through a getter and a setter of their own types: a tween made by
// tween::To calls the caller's lambdas directly, with no std::function in between.
template <class T, class G, class S>
class AccessorDriver final : public TweenDriver {
 public:
  AccessorDriver(G getter, S setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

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
