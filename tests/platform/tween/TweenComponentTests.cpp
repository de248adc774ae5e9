/*
 * Checks the two tween components from both sides they are used from: their fields and enum names
 * are looked up through TypeRegistry, and their motion is read back from the transform after Play
 * has stepped frames. The motion tests fill in the fields before the first Play, because Start
 * builds the tween from them in that first frame. Play counts in frames of 0.125 s, so 0.5 s is
 * four frames and the expected positions are plain fractions of the way.
 */
#include "TweenTest.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenPath.h"

namespace {

using namespace engine;
using tweentest::ExpectVec;
using tweentest::TweenTest;

class TweenComponents : public TweenTest {};

TEST_F(TweenComponents, BothAreRegisteredWithTheirFields) {
  const TypeInfo* anim = TypeRegistry::Find("TweenAnimation");
  ASSERT_NE(anim, nullptr);
  for (const char* f : {"_animationType", "_endValue", "_duration", "_ease", "_loops", "_loopType", "_jumpPower",
                        "_numJumps", "_ignoreTimeScale", "_autoPlay", "_onComplete"})
    EXPECT_NE(anim->FindField(f), nullptr) << f;
  EXPECT_NE(anim->FindMethod("DOPlay"), nullptr);
  const TypeInfo* path = TypeRegistry::Find("TweenPath");
  ASSERT_NE(path, nullptr);
  for (const char* f : {"_waypoints", "_duration", "_loops", "_ignoreTimeScale", "_pathType"})
    EXPECT_NE(path->FindField(f), nullptr) << f;
  // The enums read by name in scene data.
  const FieldDesc* ease = anim->FindField("_ease");
  // ASSERT rather than EXPECT, because the loop below reads through ease and would crash on a
  // missing field.
  ASSERT_TRUE(ease && ease->type->filled);
  bool hasOutBack = false;
  for (auto& [name, value] : ease->type->enumValues) hasOutBack = hasOutBack || name == "OutBack";
  EXPECT_TRUE(hasOutBack);
}

TEST_F(TweenComponents, AnimationPlaysAtStartOrWhenAsked) {
  GameObject* bob = Make("bob");
  auto* idle = Add<tween::TweenAnimation>(bob);
  idle->_animationType = tween::TweenAnimationType::LocalMove;
  idle->_endValue = {0, 1, 0};
  idle->_ease = tween::Ease::Linear;
  idle->_loops = -1;
  idle->_loopType = tween::LoopType::Yoyo;

  GameObject* prop = Make("prop");
  auto* onFinish = Add<tween::TweenAnimation>(prop);
  onFinish->_animationType = tween::TweenAnimationType::Scale;
  onFinish->_endValue = {2, 2, 2};
  onFinish->_ease = tween::Ease::Linear;
  onFinish->_autoPlay = false;

  Play(0.5f);  // Start makes the idle tween before the tween update, so it moves from the first frame
  // _duration is left at its default, which must be 1 s for y to be half of 1 after 0.5 s.
  ExpectVec(bob->transform().localPosition(), {0, 0.5f, 0});
  ExpectVec(prop->transform().localScale(), {1, 1, 1});
  onFinish->DOPlay();
  Play(0.5f);
  ExpectVec(prop->transform().localScale(), {1.5f, 1.5f, 1.5f});
  // bob has just reached y 1 after 1 s. A yoyo still running would bring it back to 0.5 in the
  // next half second, so y 1 below shows that the kill stopped it where it was.
  idle->DOKill();
  Play(0.5f);
  ExpectVec(bob->transform().localPosition(), {0, 1, 0});
  EXPECT_FALSE(idle->tween().IsActive());
  ExpectVec(prop->transform().localScale(), {2, 2, 2});
}

TEST_F(TweenComponents, PathRunsOnUnscaledTimeWhenTold) {
  GameObject* hand = Make("hand");
  auto* path = Add<tween::TweenPath>(hand);
  path->_waypoints = {{4, 0, 0}};
  path->_duration = 1.f;
  path->_loops = -1;
  path->_loopType = tween::LoopType::Yoyo;
  Time::SetTimeScale(0.f);
  Play(0.5f);
  ExpectVec(hand->transform().position(), {0, 0, 0});
  // Switches the tween while it runs. The half second at time scale 0 counted for nothing, so 0.5
  // s of the 1 s path from here gives x 2, not 4.
  path->SetUpdate(true);
  Play(0.5f);
  ExpectVec(hand->transform().position(), {2, 0, 0});
  Play(1.f);  // there and half-way back
  ExpectVec(hand->transform().position(), {2, 0, 0});
  EXPECT_TRUE(path->tween().IsPlaying());
  Object::DestroyImmediate(hand);
  // The path loops for ever and would not end by itself, so a count of 0 means that its tween went
  // with the destroyed object.
  Play(0.25f);
  EXPECT_EQ(tween::ActiveTweenCount(), 0);
}

}  // namespace
