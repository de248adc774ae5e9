#pragma once
// MainThreadQueue: where every service callback waits until the frame loop delivers it. Simulators
// post here instead of calling back inside the call that caused the callback; the service host runs
// Deliver() in its Subsystem Update, so callbacks reach the game on the main thread, between Update
// and LateUpdate, as the phone's SDKs do.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Callback = std::function<void()>;

  // At the next delivery (the current frame's, when posted before it).
  void Post(Callback fn);
  // Once `frames` more frames have begun.
  void PostAfterFrames(int frames, Callback fn);
  // Once `seconds` of real (unscaled) time have passed: SDK timers run while the game is paused.
  void PostAfterSeconds(double seconds, Callback fn);
  // From a worker thread (a live web request): at the next delivery. Reads no engine clock.
  void PostFromAnyThread(Callback fn);

  // Runs every due callback, earliest due first, then in posting order. Callbacks posted while it
  // runs wait for the next delivery, so a callback that asks for more never loops inside one frame.
  // A callback that throws is logged and the rest still run.
  void Deliver();

  std::size_t pending() const;
  void Clear();

 private:
  struct Item {
    std::int64_t dueFrame;
    double dueTime;
    std::uint64_t seq;
    Callback fn;
  };
  void Push(std::int64_t dueFrame, double dueTime, Callback fn);

  mutable std::mutex mutex_;
  std::vector<Item> items_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace engine
