#pragma once
// Ref<T>: a non-owning handle to an engine object that reads as empty once the object is destroyed.
// Components keep these instead of raw pointers; `if (ref)` is the "missing partner" test.
#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) { Reset(obj); }  // NOLINT: implicit, as a pointer would be
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT: up-casts are implicit
    Reset(other.get());
  }

  T* get() const {
    if (slot_ == 0) return nullptr;
    Object* o = Object::Resolve(slot_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void Reset(T* obj = nullptr) {
    if (obj) {
      slot_ = static_cast<const Object*>(obj)->GetInstanceID();
      generation_ = static_cast<const Object*>(obj)->generation();
    } else {
      slot_ = 0;
      generation_ = 0;
    }
  }

  // Two refs are equal when they name the same identity (a destroyed target still compares by identity).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return slot_ == o.slot() && generation_ == o.generationValue();
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generationValue() const { return generation_; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// Down-cast of a ref; empty when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
