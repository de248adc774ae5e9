/*
 * Plays the tween shortcuts for transforms, and one for a component's weight, against poses worked
 * out by hand. A test makes an object, starts a tween on it, advances time with Play and compares
 * the pose partway and at the end. Linear ease keeps the sums simple: half the time is half the
 * way. Jumps, rotations, shakes and paths have tests of their own because the route between start
 * and end matters there, not just the arrival.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include "TweenTest.h"

namespace {

using namespace engine;
using tweentest::ExpectVec;
using tweentest::TweenTest;

class TransformTween : public TweenTest {
 protected:
  // A child at local (1, 0, 0) of a parent at (10, 0, 0), so world and local forms read differently.
  Transform& Child() {
    GameObject* parent = Make("parent", nullptr, {10, 0, 0});
    GameObject* child = Make("child", &parent->transform());
    // The child now stands at world (11, 0, 0), so a world move to x = 13 is at 12 halfway, while
    // a local move to x = 3 is at 2.
    child->transform().SetLocalPosition({1, 0, 0});
    return child->transform();
  }
};

// One row of the table: make starts the tween on a fresh child, and read picks the property that
// half and end are compared with.
struct PoseCase {
  std::string name;
  std::function<tween::Tween(Transform&)> make;
  std::function<Vector3(const Transform&)> read;
  Vector3 half;  // after 0.5 of 1 s, linear
  Vector3 end;
};

Vector3 Pos(const Transform& t) { return t.position(); }
Vector3 LocalPos(const Transform& t) { return t.localPosition(); }
Vector3 Scale(const Transform& t) { return t.localScale(); }

TEST_F(TransformTween, MovesAndScalesAtChosenTimes) {
  // Rows start from world (11, 0, 0), local (1, 0, 0) and scale (1, 1, 1). The single-axis forms
  // have to leave the other two axes alone, which is why whole vectors are compared.
  const PoseCase cases[] = {
      {"DOMove",
       [](Transform& t) {
         return tween::DOMove(t, {13, 4, 0}, 1.f);
       },
       Pos,
       {12, 2, 0},
       {13, 4, 0}},
      {"DOLocalMove",
       [](Transform& t) {
         return tween::DOLocalMove(t, {3, 0, 4}, 1.f);
       },
       LocalPos,
       {2, 0, 2},
       {3, 0, 4}},
      {"DOMoveX", [](Transform& t) { return tween::DOMoveX(t, 15, 1.f); }, Pos, {13, 0, 0}, {15, 0, 0}},
      {"DOMoveY", [](Transform& t) { return tween::DOMoveY(t, 2, 1.f); }, Pos, {11, 1, 0}, {11, 2, 0}},
      {"DOMoveZ", [](Transform& t) { return tween::DOMoveZ(t, -2, 1.f); }, Pos, {11, 0, -1}, {11, 0, -2}},
      {"DOLocalMoveX", [](Transform& t) { return tween::DOLocalMoveX(t, 3, 1.f); }, LocalPos, {2, 0, 0}, {3, 0, 0}},
      {"DOLocalMoveY",
       [](Transform& t) { return tween::DOLocalMoveY(t, -1, 1.f); },
       LocalPos,
       {1, -0.5f, 0},
       {1, -1, 0}},
      {"DOLocalMoveZ", [](Transform& t) { return tween::DOLocalMoveZ(t, 4, 1.f); }, LocalPos, {1, 0, 2}, {1, 0, 4}},
      {"DOScale",
       [](Transform& t) {
         return tween::DOScale(t, Vector3{3, 1, 0}, 1.f);
       },
       Scale,
       {2, 1, 0.5f},
       {3, 1, 0}},
      {"DOScale float", [](Transform& t) { return tween::DOScale(t, 0.f, 1.f); }, Scale, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
      {"DOScaleX", [](Transform& t) { return tween::DOScaleX(t, 2, 1.f); }, Scale, {1.5f, 1, 1}, {2, 1, 1}},
      {"DOScaleY", [](Transform& t) { return tween::DOScaleY(t, 0, 1.f); }, Scale, {1, 0.5f, 1}, {1, 0, 1}},
      {"DOScaleZ", [](Transform& t) { return tween::DOScaleZ(t, 3, 1.f); }, Scale, {1, 1, 2}, {1, 1, 3}},
      // Jumps: one hop of 2 peaks at the middle; two hops touch down there.
      {"DOJump",
       [](Transform& t) {
         return tween::DOJump(t, {13, 0, 0}, 2.f, 1, 1.f);
       },
       Pos,
       {12, 2, 0},
       {13, 0, 0}},
      {"DOLocalJump 2",
       [](Transform& t) {
         return tween::DOLocalJump(t, {1, 0, 4}, 2.f, 2, 1.f);
       },
       LocalPos,
       {1, 0, 2},
       {1, 0, 4}},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new child for each row, so no pose carries over from the row before.
    Transform& t = Child();
    tween::Tween tw = c.make(t).SetEase(tween::Ease::Linear);
    // The shortcut sets the Transform as the tween's target by itself; no row calls SetTarget.
    EXPECT_EQ(tw.target(), &t);
    Play(0.5f);
    ExpectVec(c.read(t), c.half);
    Play(0.5f);
    ExpectVec(c.read(t), c.end);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST_F(TransformTween, JumpHopsFollowAParabola) {
  Transform& t = Make("j")->transform();
  // Two hops in 1 s take 0.5 s each. The straight way to (0, 1, 4) runs on underneath, so the
  // height is the linear rise plus the hop.
  tween::DOLocalJump(t, {0, 1, 4}, 1.f, 2, 1.f).SetEase(tween::Ease::Linear);
  Play(0.125f);  // a quarter into the first hop: 4 * 0.25 * 0.75 = 0.75 of the power, plus the rise
  ExpectVec(t.localPosition(), {0, 0.125f + 0.75f, 0.5f});
  Play(0.125f);  // the top of the first hop
  ExpectVec(t.localPosition(), {0, 0.25f + 1.f, 1.f});
  Play(0.75f);
  ExpectVec(t.localPosition(), {0, 1, 4});
  // A jump needs at least one hop; a count of 0 throws.
  EXPECT_THROW(tween::DOJump(t, {0, 0, 0}, 1.f, 0, 1.f), std::invalid_argument);
}

// Measures the angle between two rotations instead of comparing Euler angles, since one rotation
// has several spellings, such as 270 and -90 about an axis.
float AngleTo(const Transform& t, Vector3 euler, bool local = false) {
  return Angle(local ? t.localRotation() : t.rotation(), Euler(euler));
}

TEST_F(TransformTween, FastRotationTakesTheShortWayAcross180) {
  struct Case {
    float from, to, half;
  } cases[] = {
      {0, 270, 315},     // -90 rather than +270
      {170, -170, 180},  // through 180, 20 degrees in all
      {-170, 170, 180},
      {10, 100, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    Transform& t = Make("r")->transform();
    t.SetEulerAngles({0, c.from, 0});
    tween::DORotate(t, {0, c.to, 0}, 1.f).SetEase(tween::Ease::Linear);
    // Half time is what tells the two ways round apart: both arrive at the target, but the long
    // way from 0 to 270 would be at 135 here instead of 315.
    Play(0.5f);
    EXPECT_LT(AngleTo(t, {0, c.half, 0}), 0.01f);
    Play(0.5f);
    EXPECT_LT(AngleTo(t, {0, c.to, 0}), 0.01f);
  }
}

TEST_F(TransformTween, Beyond360TurnsEveryDegreeAndQuaternionFormsArrive) {
  Transform& spin = Make("spin")->transform();
  tween::DOLocalRotate(spin, {0, 0, -360}, 1.f, tween::RotateMode::FastBeyond360).SetEase(tween::Ease::Linear);
  Transform& fast = Make("fast")->transform();
  tween::DOLocalRotate(fast, {0, 0, -360}, 1.f).SetEase(tween::Ease::Linear);  // already there: no turn
  Transform& q = Make("q")->transform();
  tween::DORotateQuaternion(q, Euler(0, 90, 0), 1.f).SetEase(tween::Ease::Linear);
  // A quarter of the time puts spin at -360 / 4 = -90 and q at 90 / 4 = 22.5. At the end spin
  // faces as it did at the start, so only the checks on the way show that it turned.
  Play(0.25f);
  EXPECT_LT(AngleTo(spin, {0, 0, -90}, true), 0.01f);
  EXPECT_LT(AngleTo(fast, {0, 0, 0}, true), 0.01f);
  EXPECT_LT(AngleTo(q, {0, 22.5f, 0}), 0.01f);
  Play(0.25f);
  EXPECT_LT(AngleTo(spin, {0, 0, 180}, true), 0.01f);
  Play(0.5f);
  EXPECT_LT(AngleTo(spin, {0, 0, 0}, true), 0.01f);
  EXPECT_LT(AngleTo(q, {0, 90, 0}), 0.01f);
}

TEST_F(TransformTween, ShakeRotationStaysWithinStrengthFadesAndReturns) {
  Transform& t = Make("gift")->transform();
  t.SetLocalEulerAngles({0, 30, 0});
  // Kept before the shake begins, because the shake has to return to this pose, 30 degrees about
  // y, and not to no rotation.
  const Quaternion start = t.localRotation();
  // 2 s at vibrato 5: ten shakes of up to 5 degrees per axis, weaker towards the end.
  tween::DOShakeRotation(t, 2.f, 5.f, 5, 90.f, true);
  float early = 0.f, late = 0.f;
  // 16 frames of 0.125 s cover the whole 2 s. The first four, half a second, count as early and
  // the rest as late.
  for (int i = 0; i < 16; ++i) {
    Play(kDt);
    const float a = Angle(start, t.localRotation());
    // Three axes at 5 degrees each combine to about 5 * 1.7321 = 8.66 degrees, 1.7321 being the
    // square root of 3; the 0.01 allows for rounding.
    EXPECT_LE(a, 5.f * 1.7321f + 0.01f);
    (i < 4 ? early : late) = std::max(i < 4 ? early : late, a);
  }
  // Without this lower bound, a shake that hardly moved could still pass the limit above.
  EXPECT_GT(early, 0.5f);
  EXPECT_LT(late, early);
  EXPECT_LT(Angle(start, t.localRotation()), 0.01f);
  EXPECT_THROW(tween::DOShakeRotation(t, 1.f, 5.f, 0), std::invalid_argument);
}

TEST_F(TransformTween, PathsRunAtConstantSpeedThroughTheirPoints) {
  Transform& t = Make("walker")->transform();
  // The path starts at the object's own position, here the origin, which is not in the list. At 10
  // units a second it turns the corner after 1 s.
  tween::DOPath(t, {{10, 0, 0}, {10, 0, 10}}, 2.f);  // linear by default: 20 units in 2 s
  Transform& loop = Make("loop", nullptr, {0, 0, 0})->transform();
  // Closing the path adds the leg back to the start, 8 units in all, so the given point is reached
  // at half time.
  tween::DOPath(loop, {{4, 0, 0}}, 1.f, tween::PathType::Linear, true);  // out and back
  Transform& curve = Make("curve")->transform();
  tween::DOPath(curve, {{5, 0, 5}, {10, 0, 0}}, 1.f, tween::PathType::CatmullRom);
  Play(0.5f);
  ExpectVec(t.position(), {5, 0, 0});
  ExpectVec(loop.position(), {4, 0, 0});
  EXPECT_NEAR(curve.position().z, 5.f, 0.25f);  // the middle point, near the half of the length
  Play(0.5f);
  ExpectVec(t.position(), {10, 0, 0});
  ExpectVec(loop.position(), {0, 0, 0});
  ExpectVec(curve.position(), {10, 0, 0});
  // The other two paths ended at 1 s; this one is now 5 units into its second leg.
  Play(0.5f);
  ExpectVec(t.position(), {10, 0, 5});
  Play(0.5f);
  ExpectVec(t.position(), {10, 0, 10});
  EXPECT_THROW(tween::DOPath(t, {}, 1.f), std::invalid_argument);
}

// Any renderer with the weight accessors will do.
class FakeMesh : public Component {
 public:
  // The index is not checked, so only 0 and 1 are valid.
  float GetBlendShapeWeight(int index) const { return weights[index]; }
  void SetBlendShapeWeight(int index, float w) { weights[index] = w; }
  // Different start values, so a tween that read or wrote the wrong index would show.
  float weights[2] = {0, 10};
};

TEST_F(TransformTween, BlendShapeWeightLoopsThereAndBack) {
  FakeMesh* mesh = Add<FakeMesh>(Make("face"));
  tween::DOBlendShapeWeight(*mesh, 1, 80.f, 1.f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
  Play(0.5f);
  // Halfway from 10 to 80 is 10 + 35 = 45.
  EXPECT_FLOAT_EQ(mesh->weights[1], 45.f);
  Play(1.f);
  EXPECT_FLOAT_EQ(mesh->weights[1], 45.f);  // on the way back
  EXPECT_FLOAT_EQ(mesh->weights[0], 0.f);
  // Endless loops never complete, so the mesh still counts as being tweened.
  EXPECT_TRUE(tween::IsTweening(*mesh));
}

}  // namespace
