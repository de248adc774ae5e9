#pragma once
// Tap-to-move levels: the character walks while the screen is held and stops at the finish line.
// To win, hold until the character stands at the line. Such a level is lost only against its timer
// (a bar on the HUD named "LevelTimer"): to lose, keep the finger off the screen until the time runs
// out. The scene names its character "Player" and its line "FinishLine".
#include <optional>

#include "app/bot/Policy.h"

namespace bot {

class TapToMovePolicy : public Policy {
 public:
  static constexpr std::string_view kPlayer = "Player";
  static constexpr std::string_view kFinishLine = "FinishLine";
  static constexpr std::string_view kTimer = "LevelTimer";
  // The game stops the walk within half a unit of the line; near it the bot lets go once the
  // character stands still.
  static constexpr float kArrived = 1.f;
  // How long to look for a timer before taking the level as one that cannot be lost.
  static constexpr double kTimerLookSeconds = 3.0;

  bool CanLose() const override { return hasTimer_; }
  void Act(BotContext& bot) override;

 private:
  std::optional<engine::Vector3> lastPosition_;
  bool hasTimer_ = false;
  bool notedNoTimer_ = false;
};

}  // namespace bot
