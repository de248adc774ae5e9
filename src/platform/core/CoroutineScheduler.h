#pragma once
// Runs the coroutines started by components: resumes each when what it waits for has happened.
#include <cstdint>
#include <vector>

#include "platform/core/Coroutine.h"

namespace engine {

class Component;

class CoroutineScheduler {
 public:
  ~CoroutineScheduler();
  // Runs the routine at once up to its first wait.
  CoroutineHandle Start(Component& owner, Coroutine routine);
  void Stop(CoroutineHandle handle);
  void StopAll(const Component& owner);
  // Resumes every routine whose wait is over (once per frame, after Update).
  void Tick();
  std::size_t runningCount() const;
  void Clear();

 private:
  struct Task {
    std::uint64_t id = 0;
    std::uint32_t ownerSlot = 0, ownerGeneration = 0, ownerEpoch = 0;
    Coroutine::Handle root;
    std::coroutine_handle<> leaf;
    CoroutineWait wait;
    bool stopped = false;
  };
  bool Ready(const Task& t) const;
  bool Stopped(const Task& t) const;
  void Resume(std::size_t index);
  void Finish(Task& t);
  std::vector<Task> tasks_;
  std::uint64_t nextId_ = 1;
  std::uint64_t running_ = 0;  // the task being resumed, which must not be freed under itself
};

}  // namespace engine
