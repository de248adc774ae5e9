// The bot taps a button once and watches what it does: a button that stays on the screen is not
// tapped again at once.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "app/bot/Bot.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {
using namespace engine;

class TapEveryLookPolicy final : public bot::Policy {
 public:
  void Act(bot::BotContext& bot) override { bot.Tap("Again"); }
};
BOT_SCENE_POLICY(TapEveryLookPolicy, "bot_tap_twice");

class BotTap : public testsupport::EngineTest {};

TEST_F(BotTap, AButtonThatStaysIsTappedAgainOnlyAfterAMoment) {
  int clicks = 0;
  SetBuildList({{"bot_tap_twice", [&](Scene) {
                   GameObject* go = GameObject::Create("Again");
                   go->AddComponent<RectTransform>();
                   go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
                 }}});
  bot::Bot player(bot::BotOptions{});
  LoadNow(0);
  for (int frame = 0; frame < 60; ++frame) {  // one second
    player.AfterFrame();
    player.BeforeFrame();
    Step();
  }
  ASSERT_FALSE(player.failed()) << player.failure();
  EXPECT_EQ(clicks, 2) << "at once, then 0.75 s later";
}

}  // namespace
