// Money levels (premium_mobile): the person steers into every pile of money ahead; the walls span the
// track and take what they take. The level ends at the finish line: it cannot be lost.
#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/RunnerSteering.h"

namespace bot {
namespace {

class MoneyStackPolicy final : public Policy {
 public:
  static constexpr float kLookAhead = 12.f;

  void Act(BotContext& bot) override {
    const auto player = bot.ExpectObject("Player");
    if (!player) return;
    float target = player->world.x;
    float nearest = kLookAhead;
    for (const SeenObject& pile : bot.screen().FindObjects("MoneyPile")) {
      const float dz = pile.world.z - player->world.z;
      if (dz < 0.f || dz >= nearest) continue;
      nearest = dz;
      target = pile.world.x;
    }
    steering_.SteerTo(bot, *player, std::clamp(target, -2.3f, 2.3f));
  }

 private:
  RunnerSteering steering_;
};

}  // namespace

BOT_SCENE_POLICY(MoneyStackPolicy, "premium_mobile");

}  // namespace bot
