/*
 * Runs a follower along short paths of known length and compares where it ends up with positions
 * worked out by hand. MakeFollower builds a path object and a follower object and keeps both in
 * the fixture, so the checks read the latest pair. Tests that loop over cases destroy both objects
 * before the next case overwrites the pointers. Some tests let game time carry the follower, while
 * others set its percent or sample the path directly.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/input/SplineFollower.h"

namespace {
using namespace engine;

class SplineTest : public testsupport::EngineTest {
 protected:
  SplineFollower* MakeFollower(std::vector<Vector3> points, SplineType type = SplineType::Linear) {
    GameObject* pathObject = Make("path");
    path_ = Add<SplinePath>(pathObject);
    path_->_points = std::move(points);
    path_->_type = type;
    follower_ = Add<SplineFollower>(Make("player"));
    follower_->_spline = path_;
    return follower_;
  }
  Vector3 Position() const { return follower_->transform().position(); }
  SplinePath* path_ = nullptr;
  SplineFollower* follower_ = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(SplineTest, TheFollowerMovesAtItsSpeedAndTheOffsetIsPerpendicularToThePath) {
  struct Case {
    const char* what;
    Vector2 offset;
    Vector3 at;
  };
  // The path runs along +z, so 2 units per second for one second gives z = 2 and percent 2 / 10 =
  // 0.2 in each case. Only the position moves with the offset.
  const Case cases[] = {
      {"on the path", {0, 0}, {0, 0, 2}},
      {"right of it", {1, 0}, {1, 0, 2}},
      {"left of it", {-0.5f, 0}, {-0.5f, 0, 2}},
      {"above it", {0, 2}, {0, 2, 2}},
  };
  for (const Case& c : cases) {
    MakeFollower({{0, 0, 0}, {0, 0, 10}});
    follower_->SetFollowSpeed(2.f);
    follower_->_offset = c.offset;
    AdvanceGameTime(1.f);
    ExpectNear(Position(), c.at, 0.05f, c.what);
    ExpectNear(follower_->result().position, {0, 0, 2}, 0.05f, std::string(c.what) + ": result is on the path");
    EXPECT_NEAR(follower_->percent(), 0.2, 0.005) << c.what;
    Object::DestroyImmediate(&follower_->gameObject());
    Object::DestroyImmediate(&path_->gameObject());
  }
}

TEST_F(SplineTest, AfterATurnTheOffsetTurnsWithThePath) {
  MakeFollower({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  follower_->SetFollow(false);
  follower_->SetPercent(0.75);  // halfway along the second leg, heading +x
  follower_->SetOffset({1, 0});
  // The path is 20 long, so 0.75 is 15 units in, at (5, 0, 10), and one unit to the right gives z
  // = 9. No step has run yet, so the setters must move the transform themselves.
  ExpectNear(Position(), {5, 0, 9}, 1e-3f, "right of a path heading +x is -z");
  ExpectNear(follower_->transform().forward(), {1, 0, 0}, 1e-3f, "faces along the path");
  Step(30);
  EXPECT_DOUBLE_EQ(follower_->percent(), 0.75) << "not following";
}

TEST_F(SplineTest, AtTheEndTheFollowerStopsStartsOverOrTurnsBack) {
  struct Case {
    SplineWrapMode mode;
    double percent;
  };
  // The 2 units past the end are dropped by Default (1.0), counted from the start by Loop (2 / 10
  // = 0.2) and walked back by PingPong (8 / 10 = 0.8).
  for (Case c :
       {Case{SplineWrapMode::Default, 1.0}, Case{SplineWrapMode::Loop, 0.2}, Case{SplineWrapMode::PingPong, 0.8}}) {
    MakeFollower({{0, 0, 0}, {0, 0, 10}});
    follower_->_wrapMode = c.mode;
    follower_->SetFollowSpeed(4.f);
    AdvanceGameTime(3.f);  // 12 units on a 10-unit path
    EXPECT_NEAR(follower_->percent(), c.percent, 0.01) << static_cast<int>(c.mode);
    Object::DestroyImmediate(&follower_->gameObject());
    Object::DestroyImmediate(&path_->gameObject());
  }
}

TEST_F(SplineTest, ADisabledFollowerStaysWhereItIs) {
  MakeFollower({{0, 0, 0}, {0, 0, 10}});
  Step();
  follower_->SetEnabled(false);
  AdvanceGameTime(1.f);
  // Not exactly zero, because the step before disabling may already have moved it a little.
  EXPECT_LT(follower_->percent(), 0.01);
}

TEST_F(SplineTest, ACatmullRomPathRunsSmoothlyThroughEveryPoint) {
  const std::vector<Vector3> points{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 20}};
  MakeFollower(points, SplineType::CatmullRom);
  for (const Vector3& p : points) {
    float nearest = 1e9f;
    // The samples need not land exactly on a point, hence the tolerance below.
    for (int i = 0; i <= 2000; ++i) nearest = std::min(nearest, glm::length(path_->Evaluate(i / 2000.0).position - p));
    EXPECT_LT(nearest, 0.05f) << p.x << "," << p.z;
  }
  // The corner is rounded: the curve passes the second point heading partly along +x.
  float best = 1e9f;
  SplineSample atCorner;
  for (int i = 0; i <= 2000; ++i) {
    SplineSample s = path_->Evaluate(i / 2000.0);
    if (float d = glm::length(s.position - points[1]); d < best) {
      best = d;
      atCorner = s;
    }
  }
  // On straight legs one of these two would be zero; both being large shows a blended heading.
  EXPECT_GT(atCorner.forward.x, 0.3f);
  EXPECT_GT(atCorner.forward.z, 0.3f);
  // The straight legs add up to 30, so a curve through the same points must be longer.
  EXPECT_GT(path_->length(), 30.f);
}

}  // namespace
