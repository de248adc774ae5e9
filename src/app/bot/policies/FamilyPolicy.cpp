// The family scene: a person looks at their family, house, car and pet for a moment and goes back to
// the age screen with the back button. Nothing here can be won or lost.
#include "app/bot/PolicyRegistry.h"

namespace bot {
namespace {

class FamilyPolicy final : public Policy {
 public:
  static constexpr std::string_view kBack = "BackButton";
  static constexpr double kLookSeconds = 3.0;

  void Act(BotContext& bot) override {
    if (bot.sceneGameTime() < kLookSeconds) return;
    bot.Tap(kBack);
  }
};

}  // namespace

BOT_SCENE_POLICY(FamilyPolicy, "_Family");

}  // namespace bot
