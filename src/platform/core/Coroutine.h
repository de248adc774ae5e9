#pragma once
// Coroutines on C++20 coroutines: a routine returns engine::Coroutine and may co_await NextFrame{},
// WaitForSeconds{s} (game time), WaitForSecondsRealtime{s}, WaitUntil{pred}, WaitWhile{pred} or another
// Coroutine. A component starts one with StartCoroutine; the engine resumes it after Update.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class CoroutineScheduler;

// What a suspended routine waits for.
struct CoroutineWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, While } kind = Kind::None;
  double until = 0.0;          // clock value to reach for the timed kinds
  std::int64_t frame = 0;      // frame the wait began on: no wait ends in that frame
  std::function<bool()> pred;  // for Until / While
};

class Coroutine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr error;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a coroutine runs it now, inside the awaiting routine, until it finishes.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Coroutine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies one started routine, for StopCoroutine.
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

namespace detail {
// The wait slot of the routine being resumed; set by the scheduler around each resume.
CoroutineWait* CurrentWait();
std::coroutine_handle<>* CurrentLeaf();
double GameClock();
double RealClock();
std::int64_t FrameClock();

struct WaitAwaiter {
  CoroutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    if (CoroutineWait* w = CurrentWait()) *w = std::move(wait);
    if (auto* leaf = CurrentLeaf()) *leaf = h;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
  detail::WaitAwaiter operator co_await() const {
    CoroutineWait w;
    w.kind = CoroutineWait::Kind::NextFrame;
    w.frame = detail::FrameClock();
    return {std::move(w)};
  }
};
struct WaitForSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const {
    CoroutineWait w;
    w.kind = CoroutineWait::Kind::GameSeconds;
    w.until = detail::GameClock() + seconds;
    w.frame = detail::FrameClock();
    return {std::move(w)};
  }
};
struct WaitForSecondsRealtime {
  float seconds;
  detail::WaitAwaiter operator co_await() const {
    CoroutineWait w;
    w.kind = CoroutineWait::Kind::RealSeconds;
    w.until = detail::RealClock() + seconds;
    w.frame = detail::FrameClock();
    return {std::move(w)};
  }
};
struct WaitUntil {
  std::function<bool()> pred;
  detail::WaitAwaiter operator co_await() const {
    CoroutineWait w;
    w.kind = CoroutineWait::Kind::Until;
    w.pred = pred;
    return {std::move(w)};
  }
};
struct WaitWhile {
  std::function<bool()> pred;
  detail::WaitAwaiter operator co_await() const {
    CoroutineWait w;
    w.kind = CoroutineWait::Kind::While;
    w.pred = pred;
    return {std::move(w)};
  }
};

}  // namespace engine
