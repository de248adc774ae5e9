#pragma once
// Event<Args...>: the static event hub pattern. A callback is a (target, handler) pair; subscribe
// appends, unsubscribe removes the most recently added equal pair, raise calls the list as it was when
// the raise began, in order.
//
// The list is immutable and replaced whole by compare-and-swap of a plain pointer, so a raise never
// sees a half-changed list and no lock is taken (a few subscriptions may come from another thread).
// Raises run on the main thread only. A replaced list is freed at once when nothing can be reading it
// (no raise of this hub running, no other subscription in flight), else at the end of the frame.
// Entries are plain bytes, so replacing a list is one copy, and a raise makes one indirect call per
// callback, to a thunk made for the callback's kind: a member function is called through the member
// pointer kept in the entry by a thunk made for its class, a free function directly, a callable
// through a thunk made for its type. A callback whose target is an engine object never runs once
// that object is destroyed, even within the raise that destroyed it, and leaves the list at the next
// raise.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace engine {

namespace detail {
// Frees `p` with `dispose` once no raise or subscription can still read it (see the top of this file).
void RetireEventMemory(void* p, void (*dispose)(void*));
// Whether the calling thread runs the raises (the engine's thread); an engine sets it when it starts.
bool OnEventThread();
void SetEventThread();
// Subscriptions in flight on every thread; a replaced list is freed at once only when it is the one.
extern std::atomic<int> g_eventWriters;
// Frees what was retired when no subscription is in flight. The engine calls it at the end of each
// frame, when no raise runs.
void FreeRetiredEventMemory();

// Every hub alive, so that a debug build can name at shutdown the subscriptions nobody took back.
class HubBase {
 public:
  using TrackedFn = void (*)(void* context, std::uint32_t slot, std::uint32_t generation);
  // Calls fn for each callback whose target is an engine object.
  virtual void ForEachTracked(TrackedFn fn, void* context) const = 0;
  static void ForEachHub(void (*fn)(void* context, const HubBase& hub), void* context);

 protected:
  HubBase();
  ~HubBase();
  HubBase(const HubBase&) = delete;
  HubBase& operator=(const HubBase&) = delete;

 private:
  HubBase* prev_ = nullptr;
  HubBase* next_ = nullptr;
};
}  // namespace detail

template <class... Args>
class Event : public detail::HubBase {
 public:
  using Function = void (*)(Args...);

  Event() = default;
  ~Event() {
    Clear();
    if (spare_) List::Free(spare_);
  }

  // A member function of an object: equal to another callback with the same object and member.
  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    Add(Callable(target, method));
  }
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    Remove(Make(target, method));
  }
  // A free or static function: the target is empty.
  void Subscribe(Function fn) { Add(Make(fn)); }
  void Unsubscribe(Function fn) { Remove(Make(fn)); }
  // Any callable, named by its target and a key of the caller's choice so that it can be removed.
  template <class T, class F>
  void Subscribe(T* target, const void* key, F&& fn) {
    Entry e = Keyed(target, key);
    Hold(e, std::forward<F>(fn));
    if constexpr (std::is_base_of_v<Object, T>) Track(e, target);
    Add(e);
  }
  void Unsubscribe(const void* target, const void* key) { Remove(Keyed(target, key)); }

  void Raise(Args... args) const {
    const List* list = list_.load(std::memory_order_acquire);
    if (!list) return;
    RaiseScope scope(raising_);
    for (const Entry *e = list->entries(), *end = list->end; e != end; ++e) {
      if (e->slot && !Object::Resolve(e->slot, e->generation)) {
        // Destroyed without unsubscribing, or earlier in this raise: off the list (this raise keeps
        // walking the list it began with).
        const_cast<Event*>(this)->RemoveGone();
        continue;
      }
      e->invoke(*e, args...);
    }
  }

  std::size_t Count() const {
    const List* l = list_.load(std::memory_order_acquire);
    return l ? l->size : 0;
  }
  bool Contains(const void* target) const {
    const List* l = list_.load(std::memory_order_acquire);
    if (!l) return false;
    for (std::size_t i = 0; i < l->size; ++i)
      if (l->entries()[i].target == target) return true;
    return false;
  }
  void ForEachTracked(TrackedFn fn, void* context) const override {
    const List* l = list_.load(std::memory_order_acquire);
    if (!l) return;
    for (std::size_t i = 0; i < l->size; ++i)
      if (l->entries()[i].slot) fn(context, l->entries()[i].slot, l->entries()[i].generation);
  }
  void Clear() {
    WriterScope writing;
    const List* old = list_.exchange(nullptr, std::memory_order_seq_cst);
    if (!old) return;
    for (std::size_t i = 0; i < old->size; ++i) DisposeHeld(old->entries()[i]);
    Dispose(old);
  }

 private:
  using Identity = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Entry;
  using Invoker = void (*)(const Entry& e, Args...);
  // Plain bytes: a list is copied with memcpy.
  struct Entry {
    Invoker invoke = nullptr;
    void* self = nullptr;          // what invoke calls: the object, the function or the held callable
    const void* target = nullptr;  // with `handler`, what names the callback for unsubscribe
    Identity handler{};
    std::uint32_t slot = 0, generation = 0;  // the engine object whose loss silences it; 0: none
    bool owns = false;                       // `self` is a held callable freed with the entry
    bool SameAs(const Entry& o) const { return target == o.target && handler == o.handler; }
  };
  static_assert(std::is_trivially_copyable_v<Entry>);

  // One allocation: a count and the entries after it, with room for more when it is reused.
  struct List {
    std::size_t size;
    const Entry* end;
    std::size_t capacity;
    Entry* entries() { return reinterpret_cast<Entry*>(this + 1); }
    const Entry* entries() const { return reinterpret_cast<const Entry*>(this + 1); }
    void Resize(std::size_t n) {
      size = n;
      end = entries() + n;
    }
    static List* New(std::size_t n) {
      static_assert(alignof(Entry) <= alignof(List));
      const std::size_t capacity = n < 4 ? 4 : n + n / 2;
      auto* l = static_cast<List*>(::operator new(sizeof(List) + capacity * sizeof(Entry)));
      l->capacity = capacity;
      l->Resize(n);
      return l;
    }
    static void Free(void* p) { ::operator delete(p); }
  };

  struct HeldBase {
    virtual ~HeldBase() = default;
  };
  template <class F>
  struct Holder final : HeldBase {
    template <class G>
    explicit Holder(G&& g) : fn(std::forward<G>(g)) {}
    F fn;
  };
  static void FreeHeld(void* p) { delete static_cast<HeldBase*>(p); }

  struct RaiseScope {
    int& depth;
    explicit RaiseScope(int& d) : depth(d) { ++depth; }
    ~RaiseScope() { --depth; }
  };
  struct WriterScope {
    WriterScope() { detail::g_eventWriters.fetch_add(1, std::memory_order_seq_cst); }
    ~WriterScope() { detail::g_eventWriters.fetch_sub(1, std::memory_order_seq_cst); }
  };

  static void CallFunction(const Entry& e, Args... a) { reinterpret_cast<Function>(e.self)(static_cast<Args&&>(a)...); }
  template <class F>
  static void CallHeld(const Entry& e, Args... a) {
    static_cast<Holder<F>*>(static_cast<HeldBase*>(e.self))->fn(static_cast<Args&&>(a)...);
  }
  // The member pointer is the entry's own identity: the thunk of its class reads it back and makes
  // an ordinary member call, so virtual members and every ABI work alike.
  template <class T>
  static void CallMember(const Entry& e, Args... a) {
    void (T::*method)(Args...);
    std::memcpy(&method, e.handler.data(), sizeof(method));
    (static_cast<T*>(e.self)->*method)(static_cast<Args&&>(a)...);
  }
  template <class F>
  static void Hold(Entry& e, F&& fn) {
    using Held = std::decay_t<F>;
    static_assert(std::is_invocable_v<Held&, Args...>, "the callable must take the event's arguments");
    e.self = new Holder<Held>(std::forward<F>(fn));
    e.invoke = &CallHeld<Held>;
    e.owns = true;
  }

  template <class T>
  static void Track(Entry& e, const T* target) {
    if (!target) return;
    e.slot = static_cast<const Object*>(target)->GetInstanceID();
    e.generation = static_cast<const Object*>(target)->generation();
  }
  template <class T>
  static Entry Make(T* target, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= sizeof(Identity), "member pointer too large");
    Entry e;
    e.target = target;
    std::memcpy(e.handler.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<Object, T>) Track(e, target);
    return e;
  }
  // What Subscribe adds: the identity above with the means to call it.
  template <class T>
  static Entry Callable(T* target, void (T::*method)(Args...)) {
    Entry e = Make(target, method);
    e.self = const_cast<std::remove_cv_t<T>*>(target);
    e.invoke = &CallMember<std::remove_cv_t<T>>;
    return e;
  }
  static Entry Make(Function fn) {
    Entry e;
    std::memcpy(e.handler.data(), &fn, sizeof(fn));
    e.self = reinterpret_cast<void*>(fn);
    e.invoke = &CallFunction;
    return e;
  }
  static Entry Keyed(const void* target, const void* key) {
    Entry e;
    e.target = target;
    std::memcpy(e.handler.data(), &key, sizeof(key));
    e.handler.back() = 1;  // never equal to a member or free function with the same bytes
    return e;
  }

  void Add(const Entry& e) {
    WriterScope writing;
    const List* current = list_.load(std::memory_order_seq_cst);
    for (;;) {
      const std::size_t n = current ? current->size : 0;
      List* next = NewList(n + 1);
      if (n) std::memcpy(static_cast<void*>(next->entries()), current->entries(), n * sizeof(Entry));
      next->entries()[n] = e;
      if (list_.compare_exchange_weak(current, next, std::memory_order_seq_cst)) {
        if (current) Dispose(current);
        return;
      }
      Recycle(next);
    }
  }
  void Remove(const Entry& e) {
    WriterScope writing;
    const List* current = list_.load(std::memory_order_seq_cst);
    for (;;) {
      if (!current) return;
      std::size_t at = current->size;
      for (std::size_t i = current->size; i-- > 0;)
        if (current->entries()[i].SameAs(e)) {
          at = i;
          break;
        }
      if (at == current->size) return;  // not subscribed: nothing changes
      const Entry removed = current->entries()[at];
      List* next = nullptr;
      if (current->size > 1) {
        next = NewList(current->size - 1);
        const Entry* from = current->entries();
        std::memcpy(static_cast<void*>(next->entries()), from, at * sizeof(Entry));
        std::memcpy(static_cast<void*>(next->entries() + at), from + at + 1, (current->size - at - 1) * sizeof(Entry));
      }
      if (list_.compare_exchange_weak(current, next, std::memory_order_seq_cst)) {
        DisposeHeld(removed);
        Dispose(current);
        return;
      }
      if (next) Recycle(next);
    }
  }
  // Drops the callbacks whose engine object is gone.
  [[gnu::noinline, gnu::cold]] void RemoveGone() {
    WriterScope writing;
    auto gone = [](std::size_t, const Entry& x) { return x.slot && !Object::Resolve(x.slot, x.generation); };
    const List* current = list_.load(std::memory_order_seq_cst);
    for (;;) {
      if (!current) return;
      bool any = false;
      for (std::size_t i = 0; i < current->size && !any; ++i) any = gone(i, current->entries()[i]);
      if (!any) return;  // an earlier call of this raise already dropped them
      List* next = Without(*current, gone);
      if (list_.compare_exchange_weak(current, next, std::memory_order_seq_cst)) {
        for (std::size_t i = 0; i < current->size; ++i)
          if (gone(i, current->entries()[i])) DisposeHeld(current->entries()[i]);
        Dispose(current);
        return;
      }
      if (next) Recycle(next);
    }
  }
  // A copy of `from` without the entries `drop` picks; null when nothing is left.
  template <class Drop>
  List* Without(const List& from, Drop&& drop) {
    std::size_t keep = 0;
    for (std::size_t i = 0; i < from.size; ++i) keep += drop(i, from.entries()[i]) ? 0 : 1;
    if (keep == 0) return nullptr;
    List* next = NewList(keep);
    std::size_t w = 0;
    for (std::size_t i = 0; i < from.size; ++i)
      if (!drop(i, from.entries()[i])) next->entries()[w++] = from.entries()[i];
    return next;
  }

  // Frees what the last compare-and-swap replaced, now if nothing can be reading it. A list freed at
  // once is kept to hold the next one: every change then copies into memory already in use, instead
  // of asking the allocator for an ever larger block each time.
  void Dispose(const List* old) {
    if (CanFreeNow())
      Recycle(const_cast<List*>(old));
    else
      detail::RetireEventMemory(const_cast<List*>(old), &List::Free);
  }
  // A list of n entries for the next change: the kept one when it is large enough (main thread only).
  List* NewList(std::size_t n) {
    if (detail::OnEventThread() && spare_ && spare_->capacity >= n) {
      List* l = std::exchange(spare_, nullptr);
      l->Resize(n);
      return l;
    }
    return List::New(n);
  }
  // Keeps the larger of `l` and the kept list (main thread only; elsewhere it is freed).
  void Recycle(List* l) {
    if (!detail::OnEventThread()) return List::Free(l);
    if (spare_ && spare_->capacity >= l->capacity) return List::Free(l);
    if (spare_) List::Free(spare_);
    spare_ = l;
  }
  bool CanFreeNow() const {
    return detail::OnEventThread() && raising_ == 0 && detail::g_eventWriters.load(std::memory_order_seq_cst) == 1;
  }
  void DisposeHeld(const Entry& e) const {
    if (e.owns) DisposeRaw(e.self, &FreeHeld);
  }
  void DisposeRaw(void* p, void (*dispose)(void*)) const {
    if (CanFreeNow())
      dispose(p);
    else
      detail::RetireEventMemory(p, dispose);
  }

  std::atomic<const List*> list_{nullptr};
  mutable int raising_ = 0;  // raises of this hub running now (main thread only)
  List* spare_ = nullptr;    // a replaced list nothing reads, kept for the next change (main thread only)
};

}  // namespace engine
