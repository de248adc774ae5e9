#pragma once
// AsyncOperation<Result, Error>: the handle of an operation a service finishes later, in the frame
// loop (a review flow, a web request). The caller polls isDone(), awaits it in a coroutine
// (`co_await operation;`), or registers OnCompleted. A value-initialised Error means "no error".
// Copies share one state, so the service keeps a copy to complete it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Coroutine.h"

namespace engine {

template <class Result, class Error>
class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<State>()) {}

  bool isDone() const { return state_->done; }
  bool IsSuccessful() const { return state_->done && state_->error == Error{}; }
  const Error& error() const { return state_->error; }
  // The result; a value-initialised Result until done or after an error.
  const Result& GetResult() const { return state_->result; }

  // Runs `fn` when the operation completes; at once if it already has.
  void OnCompleted(std::function<void(const AsyncOperation&)> fn) const {
    if (state_->done) {
      fn(*this);
      return;
    }
    state_->listeners.push_back(std::move(fn));
  }

  // Suspends the awaiting routine until the operation is done.
  detail::WaitAwaiter operator co_await() const {
    std::shared_ptr<State> s = state_;
    return WaitUntil{[s] { return s->done; }}.operator co_await();
  }

  // For the service: finishes the operation once (later calls do nothing) and tells the listeners.
  void Complete(Result result, Error error = Error{}) const {
    if (state_->done) return;
    state_->done = true;
    state_->result = std::move(result);
    state_->error = std::move(error);
    std::vector<std::function<void(const AsyncOperation&)>> listeners = std::move(state_->listeners);
    for (auto& fn : listeners) fn(*this);
  }

 private:
  struct State {
    bool done = false;
    Result result{};
    Error error{};
    std::vector<std::function<void(const AsyncOperation&)>> listeners;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
