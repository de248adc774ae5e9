#pragma once
// Event<Args...>: the static event hub pattern. A callback is a (target, handler) pair; subscribe
// appends, unsubscribe removes the most recently added equal pair, raise calls the list as it was when
// the raise began. The list is an immutable vector replaced by compare-and-swap, so a raise never sees
// a half-changed list and no lock is taken.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Function = void (*)(Args...);

  // A member function of an object: equal to another callback with the same object and member.
  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    Add(Make(target, method));
  }
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    Remove(Make(target, method));
  }
  // A free or static function: the target is empty.
  void Subscribe(Function fn) { Add(Make(fn)); }
  void Unsubscribe(Function fn) { Remove(Make(fn)); }
  // Any callable, named by its target and a key of the caller's choice so that it can be removed.
  void Subscribe(const void* target, const void* key, std::function<void(Args...)> fn) {
    Add(Make(target, key, std::move(fn)));
  }
  void Unsubscribe(const void* target, const void* key) { Remove(Make(target, key, nullptr)); }

  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_.load(std::memory_order_acquire);
    if (!snapshot) return;
    for (const Callback& cb : *snapshot) cb.call(args...);
  }

  std::size_t Count() const {
    auto l = list_.load(std::memory_order_acquire);
    return l ? l->size() : 0;
  }
  bool Contains(const void* target) const {
    auto l = list_.load(std::memory_order_acquire);
    if (!l) return false;
    for (const Callback& cb : *l)
      if (cb.target == target) return true;
    return false;
  }
  void Clear() { list_.store(nullptr, std::memory_order_release); }

 private:
  using Identity = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Callback {
    const void* target = nullptr;
    Identity handler{};
    std::function<void(Args...)> call;
    bool SameAs(const Callback& o) const { return target == o.target && handler == o.handler; }
  };
  using List = std::vector<Callback>;

  template <class T>
  static Callback Make(T* target, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= sizeof(Identity), "member pointer too large");
    Callback cb;
    cb.target = target;
    std::memcpy(cb.handler.data(), &method, sizeof(method));
    cb.call = [target, method](Args... a) { (target->*method)(a...); };
    return cb;
  }
  static Callback Make(Function fn) {
    Callback cb;
    std::memcpy(cb.handler.data(), &fn, sizeof(fn));
    cb.call = fn;
    return cb;
  }
  static Callback Make(const void* target, const void* key, std::function<void(Args...)> fn) {
    Callback cb;
    cb.target = target;
    std::memcpy(cb.handler.data(), &key, sizeof(key));
    cb.handler.back() = 1;  // never equal to a member or free function with the same bytes
    cb.call = std::move(fn);
    return cb;
  }

  void Add(Callback cb) {
    auto current = list_.load(std::memory_order_acquire);
    for (;;) {
      auto next = std::make_shared<List>(current ? *current : List{});
      next->push_back(cb);
      std::shared_ptr<const List> desired = std::move(next);
      if (list_.compare_exchange_weak(current, desired, std::memory_order_acq_rel)) return;
    }
  }
  void Remove(const Callback& cb) {
    auto current = list_.load(std::memory_order_acquire);
    for (;;) {
      if (!current) return;
      auto it = current->end();
      for (auto i = current->end(); i != current->begin();) {
        --i;
        if (i->SameAs(cb)) {
          it = i;
          break;
        }
      }
      if (it == current->end()) return;  // not subscribed: nothing changes
      std::shared_ptr<const List> desired;
      if (current->size() > 1) {
        auto next = std::make_shared<List>();
        next->reserve(current->size() - 1);
        for (auto i = current->begin(); i != current->end(); ++i)
          if (i != it) next->push_back(*i);
        desired = std::move(next);
      }
      if (list_.compare_exchange_weak(current, desired, std::memory_order_acq_rel)) return;
    }
  }

  mutable std::atomic<std::shared_ptr<const List>> list_{};
};

}  // namespace engine
