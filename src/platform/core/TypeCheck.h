#pragma once
// A fast "is this component a T" for GetComponent<T> and its kin. dynamic_cast walks the class
// hierarchy and compares type names on every call; here the answer is worked out once per pair
// (dynamic class, T) by a dynamic_cast and then read from a table: each dynamic class of component
// gets a dense id the first time it is asked about, and each T keeps one verdict per id. Derived
// classes are found as their bases, exactly as dynamic_cast finds them, since it is what decides.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

class Component;

namespace detail {
// Ids from 1; the same type_info object always gets the same id (safe from any thread).
std::uint32_t ClassIdOf(const std::type_info& type);

// Classes past this many share the slow path (dynamic_cast each time), which is still correct.
inline constexpr std::uint32_t kClassVerdicts = 1024;
enum : std::uint8_t { kVerdictUnknown = 0, kVerdictIs = 1, kVerdictIsNot = 2 };

template <class T>
struct ClassVerdicts {
  // Relaxed is enough: a verdict is a pure function of the pair, so a racing writer writes the same.
  static inline std::atomic<std::uint8_t> of[kClassVerdicts] = {};
};
}  // namespace detail

// The component as a T (a T itself or a class derived from T), or null: dynamic_cast's answer.
template <class T, class C>
T* ComponentCast(C* c) {
  static_assert(std::is_base_of_v<Component, std::remove_const_t<C>>);
  if (!c) return nullptr;
  using Target = std::remove_const_t<T>;
  // Only a T reached from Component by static_cast (not through a virtual base) has one offset.
  if constexpr (std::is_base_of_v<Component, Target> && requires(Component * p) { static_cast<Target*>(p); }) {
    const std::uint32_t id = c->classId();
    if (id < detail::kClassVerdicts) {
      std::atomic<std::uint8_t>& verdict = detail::ClassVerdicts<Target>::of[id];
      switch (verdict.load(std::memory_order_relaxed)) {
        case detail::kVerdictIs: return static_cast<T*>(c);
        case detail::kVerdictIsNot: return nullptr;
        default: {
          T* t = dynamic_cast<T*>(c);
          verdict.store(t ? detail::kVerdictIs : detail::kVerdictIsNot, std::memory_order_relaxed);
          return t;
        }
      }
    }
  }
  return dynamic_cast<T*>(c);
}

}  // namespace engine
