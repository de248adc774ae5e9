// umbrella: hearts and rain float down to the couple one at a time and a drag moves the umbrella
// sideways. A person holds the umbrella where the rain will cross its height and takes it out of the
// hearts' way. To lose, the person keeps the umbrella aside and lets everything through.
#include <algorithm>
#include <optional>

#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/RunnerSteering.h"

namespace bot {
namespace {

class UmbrellaPolicy final : public Policy {
 public:
  static constexpr float kAside = 1.8f;         // an umbrella this far out lets things pass
  static constexpr float kCoupleHeadY = -1.2f;  // where the things float to

  bool CanLose() const override { return true; }

  void Act(BotContext& bot) override {
    const auto umbrella = bot.ExpectObject("Umbrella");
    if (!umbrella) return;
    float target = kAside;
    if (bot.aim() == Aim::Win) {
      if (const auto rain = Above(bot, "FallingRain", umbrella->world.y)) {
        // The drop floats straight to the couple's heads: where does its line cross the umbrella?
        const float k = (umbrella->world.y - kCoupleHeadY) / std::max(rain->y - kCoupleHeadY, 0.01f);
        target = rain->x * k;
      }
    }
    steering_.SteerTo(bot, *umbrella, target);
  }

 private:
  static std::optional<engine::Vector3> Above(BotContext& bot, std::string_view name, float y) {
    for (const SeenObject& s : bot.screen().FindObjects(name))
      if (s.world.y > y) return s.world;
    return std::nullopt;
  }

  RunnerSteering steering_;
};

}  // namespace

BOT_SCENE_POLICY(UmbrellaPolicy, "umbrella");

}  // namespace bot
