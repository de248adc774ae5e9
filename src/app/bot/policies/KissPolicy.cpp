// secret_kiss: holding the screen makes the couple kiss and fills the heart meter, unless the watcher
// looks at them. A person holds while the watcher's line of sight ("Vision", ending at "VisionTip") points
// well away from the couple and lets go as soon as it swings back or the sad face shows. The level has
// no failure.
#include <cmath>

#include "app/bot/PolicyRegistry.h"

namespace bot {
namespace {

class KissPolicy final : public Policy {
 public:
  static constexpr float kSafeOffset = 2.8f;  // sideways distance of the sight's end from the couple

  void Act(BotContext& bot) override {
    Actions& input = bot.input();
    const auto tip = bot.ExpectObject("VisionTip");
    const auto girl = bot.ExpectObject("Girl");
    if (!tip || !girl) return;
    const bool safe = std::fabs(tip->world.x - girl->world.x) > kSafeOffset && !bot.screen().IsShown("SadSmile");
    if (safe && !input.pointerHeld()) input.PointerDown(Actions::kScreenCentre);
    if (!safe && input.pointerHeld()) input.PointerUp();
  }
};

}  // namespace

BOT_SCENE_POLICY(KissPolicy, "secret_kiss");

}  // namespace bot
