// WebGame's game thread: frames at their pace, and the commands carried out between two frames.
#include "app/web/WebGame.h"

#include "app/web/WebGameParts.h"

namespace web {
using nlohmann::json;

using namespace detail;

namespace {

// The boot scene sets up the run (ad manager, SDK, offline watch) and routes within its first
// frames; a scene asked for at start is loaded after that.
constexpr int kBootFrames = 10;

}  // namespace

void WebGame::Loop() {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  while (!stopping_) {
    RunCommands();
    if (!broken_) Frame();
    Publish();
    // A paused game is looked at 60 times a second also when frames run back to back (tests).
    const auto pace = options_.framePace.count() == 0 && paused_ && stepsAsked_ == 0 && !fixedStepAsked_
                          ? std::chrono::microseconds(16667)
                          : options_.framePace;
    if (pace.count() == 0) continue;
    next += pace;
    const auto now = clock::now();
    // Behind by more than a few frames (a slow machine, a debugger): go on from now, no burst.
    if (now > next + 15 * pace) next = now;
    std::this_thread::sleep_until(next);
  }
}

void WebGame::Frame() {
  const bool fixedStep = fixedStepAsked_;
  if (paused_ && stepsAsked_ == 0 && !fixedStep) return;
  if (fixedStep)
    fixedStepAsked_ = false;
  else if (paused_)
    --stepsAsked_;
  ApplyPointer();
  try {
    // A fixed step is a frame of exactly one fixed step's time (the engine's fixed clock keeps less
    // than a step over, so one step runs); a time scale stretches the frame's time. The session
    // records every frame's time, so a replay plays the same.
    const float dt = fixedStep ? host_->engine().time().fixedDeltaTime
                               : static_cast<float>(host_->options().frameSeconds * timeScale_);
    host_->Tick(dt);
    if (!startSceneAsked_ && host_->frame() >= kBootFrames) {
      startSceneAsked_ = true;
      if (!options_.startScene.empty()) host_->LoadScene(options_.startScene);
    }
  } catch (const std::exception& e) {
    // The game cannot go on from a frame that threw; the page shows why and the save keeps
    // what the last good frame wrote.
    broken_ = true;
    engine::Debug::LogError(std::string("the game stopped: ") + e.what());
  }
  frame_ = host_->frame();
}

void WebGame::RunCommands() {
  std::vector<Pending> commands;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    commands.swap(commands_);
  }
  for (Pending& p : commands) {
    CommandResult r;
    try {
      r = p.action(*host_);
    } catch (const std::exception& e) {
      r = Refused(500, e.what());
    }
    p.done->set_value(std::move(r));
  }
}

CommandResult WebGame::RunOnGame(Action action) {
  auto done = std::make_shared<std::promise<CommandResult>>();
  std::future<CommandResult> result = done->get_future();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return Refused(503, "the game has stopped");
    commands_.push_back({std::move(action), done});
  }
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
    return Refused(503, "the game did not answer in time");
  return result.get();
}

}  // namespace web
