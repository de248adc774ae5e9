/*
 * Checks the tweens that fade, fill and move UI components. Each test starts tweens on fresh
 * components, advances game time beyond their duration and compares the end state with the target.
 * Two tests cut a tween short, by killing it or by destroying its object, and check that nothing
 * more happens.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace {
using namespace engine;

class UiTweenTest : public testsupport::EngineTest {};

TEST_F(UiTweenTest, FadesReachTheirAlphaAndLeaveTheColourAlone) {
  auto* image = Add<Image>(Make("img"));
  image->SetColor({1, 0, 0, 1});
  auto* label = Add<Text>(Make("txt"));
  auto* group = Add<CanvasGroup>(Make("grp"));
  auto* sprite = Add<SpriteRenderer>(Make("spr"));
  tween::DOFade(*image, 0.f, 0.5f);
  tween::DOFade(*label, 0.25f, 0.5f);
  tween::DOFade(*group, 0.f, 0.5f);
  tween::DOFade(*sprite, 0.5f, 0.5f);
  // Half of the duration: the bounds below ask only that the fade is under way, so they do not fix
  // its easing.
  AdvanceGameTime(0.25f);
  EXPECT_GT(image->alpha(), 0.f);
  EXPECT_LT(image->alpha(), 1.f);
  AdvanceGameTime(0.3f);
  // Starting from pure red makes a change to another channel visible, not just the alpha.
  EXPECT_EQ(image->color(), (Color{1, 0, 0, 0}));
  EXPECT_FLOAT_EQ(label->color().a, 0.25f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.f);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.5f);
}

TEST_F(UiTweenTest, AFillTweenPastTheEndStopsAtOne) {
  auto* bar = Add<Image>(Make("bar"));
  bar->SetFillAmount(0.9f);
  // The target lies past the full bar, so the tween runs into the limit before it ends.
  tween::DOFillAmount(*bar, 1.2f, 0.2f);
  AdvanceGameTime(0.3f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
}

TEST_F(UiTweenTest, OneAxisAnchorTweensRunTogetherAndStopWithTheirTransform) {
  auto* rect = Add<RectTransform>(Make("btn", nullptr, {-200, -500, 0}));
  // Both tweens write to the same position, so each must leave the other's axis alone for the two
  // to arrive at (50, 50).
  tween::DOAnchorPosX(*rect, 50.f, 0.3f);
  tween::DOAnchorPosY(*rect, 50.f, 0.3f);
  AdvanceGameTime(0.4f);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{50, 50}));

  tween::DOAnchorPos(*rect, {0, 600}, 1.f);
  Step();
  // One, not three: the two single-axis tweens above have finished and no longer count.
  EXPECT_EQ(tween::KillTweensOf(rect->transform()), 1) << "anchor tweens target the transform";
  const Vector2 stopped = rect->anchoredPosition();
  AdvanceGameTime(1.f);
  EXPECT_EQ(rect->anchoredPosition(), stopped);
}

TEST_F(UiTweenTest, ATweenOfADestroyedWidgetDiesQuietly) {
  GameObject* go = Make("gone");
  auto* image = Add<Image>(go);
  bool completed = false;
  tween::DOFade(*image, 0.f, 0.5f).OnComplete([&] { completed = true; });
  // One step puts the fade under way, so the destruction hits a running tween.
  Step();
  Object::Destroy(go);
  AdvanceGameTime(1.f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
