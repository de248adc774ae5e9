/*
 * Checks that the shine on a button repeats while the button is shown, stops when it is hidden and
 * starts afresh when it is shown again.
 */
#include <gtest/gtest.h>

#include "SettingsTest.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ShineEffect.h"
#include "settings/ShinyButtons.h"

using namespace engine;

namespace {

using ShinyButtonsTest = settingstest::SettingsTest;

TEST_F(ShinyButtonsTest, TheShineSweepsAgainAndAgainAndOnlyOnceAfterBeingShownAgain) {
  GameObject* go = MakeAsleep("Button");
  Add<Button>(go);
  ShineEffect* shine = Add<ShineEffect>(go);
  shine->SetLocation(0.6f);
  Add<ShinyButtons>(go);
  go->SetActive(true);
  EXPECT_EQ(shine->location(), 0.f) << "every sweep starts at the edge";
  AdvanceGameTime(1.f);
  EXPECT_GT(shine->location(), 0.f);
  EXPECT_LT(shine->location(), 1.f);
  // 2.1 seconds have now passed in all, so a low location means a new sweep and not a slow first
  // one.
  AdvanceGameTime(1.1f);
  EXPECT_LT(shine->location(), 0.5f) << "the second sweep started over";

  go->SetActive(false);
  EXPECT_FALSE(tween::IsTweening(*shine));
  go->SetActive(true);
  EXPECT_EQ(shine->location(), 0.f);
  // KillTweensOf returns how many tweens it ended, which makes it a count of those running.
  EXPECT_EQ(tween::KillTweensOf(*shine), 1) << "one sweep, not two";
}

TEST_F(ShinyButtonsTest, AButtonWithoutAShineIsLeftAlone) {
  const int before = tween::ActiveTweenCount();
  GameObject* go = Make("Plain");
  Add<ShinyButtons>(go);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(tween::ActiveTweenCount(), before);
}

}  // namespace
