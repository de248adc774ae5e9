// The baby crawl: the baby crawls while the screen is held and stops the moment it is let go. To win,
// hold on, but wait while a toy car is about to cross just ahead of the baby, as a careful parent
// would; once the baby is with its mother, tap the next button. The level cannot be lost (a car only
// costs the HUD bar), so the aim lose crawls straight through the traffic and still wins.
#include <cmath>

#include "app/bot/PolicyRegistry.h"

namespace bot {
namespace {

class CrawlPolicy final : public Policy {
 public:
  static constexpr std::string_view kBaby = "Baby";
  static constexpr std::string_view kCars = "ToyCar";
  static constexpr std::string_view kNext = "CrawlNextButton";
  // A car this close across and this far ahead is about to cross the baby's way.
  static constexpr float kCarWidth = 2.2f;
  static constexpr float kAheadMin = 0.3f;
  static constexpr float kAheadMax = 1.5f;

  void Act(BotContext& bot) override {
    Actions& input = bot.input();
    if (bot.screen().FindButton(kNext)) {
      if (input.pointerHeld()) input.PointerUp();
      bot.Tap(kNext);
      return;
    }
    const auto baby = bot.ExpectObject(kBaby);
    if (!baby) return;
    const bool wait = bot.aim() == Aim::Win && CarAhead(bot, baby->world);
    if (wait && input.pointerHeld()) input.PointerUp();
    if (!wait && !input.pointerHeld()) input.PointerDown(Actions::kScreenCentre);
  }

 private:
  static bool CarAhead(const BotContext& bot, const engine::Vector3& baby) {
    for (const SeenObject& car : bot.screen().FindObjects(kCars)) {
      const float ahead = car.world.z - baby.z;
      if (std::abs(car.world.x - baby.x) < kCarWidth && ahead > kAheadMin && ahead < kAheadMax) return true;
    }
    return false;
  }
};

}  // namespace

BOT_SCENE_POLICY(CrawlPolicy, "03_Baby_Crawling");

}  // namespace bot
