// NavMesh sampling and path finding over walkable rectangles, and the agent that walks them.
#include <glm/geometric.hpp>

#include "EngineTest.h"
#include "platform/physics/NavMesh.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/NavMeshSurface.h"

using namespace engine;

namespace {

class NavMeshTest : public testsupport::EngineTest {
 protected:
  // An L: a corridor along x (0..10, z 0..2) and one along z (x 8..10, z 0..10), at height 1;
  // and an island at height 0 (x 20..22, z 0..2), on area 3.
  void SetUp() override {
    EngineTest::SetUp();
    surface = Add<NavMeshSurface>(Make("ground", nullptr, {0, 1, 0}));
    surface->rectangles = {{{5, 0, 1}, {10, 2}, 0}, {{9, 0, 5}, {2, 10}, 0}, {{21, -1, 1}, {2, 2}, 3}};
    Step();
  }
  bool OnGround(const Vector3& p) const {
    const bool inX = p.x >= -1e-3f && p.x <= 10.001f && p.z >= -1e-3f && p.z <= 2.001f;
    const bool inZ = p.x >= 7.999f && p.x <= 10.001f && p.z >= -1e-3f && p.z <= 10.001f;
    return (inX || inZ) && std::fabs(p.y - 1.f) < 1e-3f;
  }
  NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestWalkablePoint) {
  struct Case {
    const char* name;
    Vector3 source;
    float maxDistance;
    int mask;
    bool found;
    Vector3 position;
  };
  const Case cases[] = {
      {"on the ground", {3, 1, 1}, 0.5f, NavMesh::AllAreas, true, {3, 1, 1}},
      {"above it", {3, 1.4f, 1}, 0.5f, NavMesh::AllAreas, true, {3, 1, 1}},
      {"beside the corridor", {3, 1, 3}, 1.5f, NavMesh::AllAreas, true, {3, 1, 2}},
      {"too far", {3, 1, 5}, 1.5f, NavMesh::AllAreas, false, {}},
      {"the island", {21, 0, 1}, 0.5f, NavMesh::AllAreas, true, {21, 0, 1}},
      {"the island masked out", {21, 0, 1}, 0.5f, ~(1 << 3), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.mask), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(glm::length(hit.position - c.position), 0.f, 1e-4f);
    EXPECT_NEAR(hit.distance, glm::length(c.source - c.position), 1e-4f);
  }
}

TEST_F(NavMeshTest, PathsBendAroundTheCornerAndStayOnTheGround) {
  std::vector<Vector3> corners;
  ASSERT_TRUE(NavMesh::CalculatePath({1, 1, 1.8f}, {9.5f, 1, 9}, NavMesh::AllAreas, corners));
  ASSERT_GE(corners.size(), 3u);  // a straight line would cross the gap inside the L
  EXPECT_NEAR(glm::length(corners.front() - Vector3(1, 1, 1.8f)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(corners.back() - Vector3(9.5f, 1, 9)), 0.f, 1e-4f);
  float length = 0.f;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    EXPECT_TRUE(NavMesh::SegmentOn(surface->WorldAreas(), corners[i - 1], corners[i]));
    length += glm::length(corners[i] - corners[i - 1]);
  }
  // The shortest way bends at the inner corner (8, 2): 7.0 + 7.1.
  EXPECT_NEAR(length, glm::length(Vector3(7, 0, 0.2f)) + glm::length(Vector3(1.5f, 0, 7)), 0.01f);
  // Ground not joined to the start has no path.
  EXPECT_FALSE(NavMesh::CalculatePath({1, 1, 1}, {21, 0, 1}, 1 << 3 | 1, corners));
  EXPECT_TRUE(corners.empty());
}

TEST_F(NavMeshTest, AnAgentReachesASampledDestinationWithoutLeavingTheGround) {
  GameObject* g = Make("walker", nullptr, {1, 1, 1});
  auto* agent = Add<NavMeshAgent>(g);
  agent->speed = 4.f;
  NavMeshHit goal;
  ASSERT_TRUE(NavMesh::SamplePosition({9.2f, 1, 12}, goal, 3.f, NavMesh::AllAreas));
  ASSERT_TRUE(agent->SetDestination(goal.position));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 14.f);

  float fastest = 0.f;
  bool arrived = false;
  for (int frame = 0; frame < 600 && !arrived; ++frame) {
    Step();
    ASSERT_TRUE(OnGround(g->transform().position())) << "frame " << frame;
    fastest = std::max(fastest, glm::length(agent->velocity()));
    arrived = agent->remainingDistance() < 1e-3f && glm::length(agent->velocity()) == 0.f;
  }
  ASSERT_TRUE(arrived);
  EXPECT_NEAR(glm::length(g->transform().position() - goal.position), 0.f, 1e-3f);
  EXPECT_LE(fastest, 4.f + 1e-3f);
  EXPECT_GT(fastest, 3.5f);
  // It faces the way it last walked (+z, up the second corridor).
  EXPECT_GT(g->transform().forward().z, 0.9f);
}

TEST_F(NavMeshTest, StoppingDistanceIsStoppedAndWarp) {
  GameObject* g = Make("walker", nullptr, {1, 3, 1});  // placed above: snaps onto the ground
  auto* agent = Add<NavMeshAgent>(g);
  EXPECT_NEAR(g->transform().position().y, 1.f, 1e-4f);
  agent->stoppingDistance = 2.f;
  agent->acceleration = 0.f;  // full speed at once
  ASSERT_TRUE(agent->SetDestination({7, 1, 1}));
  AdvanceGameTime(4.f);
  EXPECT_NEAR(g->transform().position().x, 5.f, 1e-3f);
  EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance + 1e-3f);

  agent->SetDestination({1, 1, 1});
  agent->SetIsStopped(true);
  Step(30);
  EXPECT_NEAR(g->transform().position().x, 5.f, 1e-3f);
  EXPECT_EQ(agent->velocity(), Vector3(0, 0, 0));

  // Warped off the ground, it lands on the nearest walkable point and plans from there.
  ASSERT_TRUE(agent->Warp({9, 1, 20}));
  EXPECT_NEAR(glm::length(g->transform().position() - Vector3(9, 1, 10)), 0.f, 1e-4f);
  // Down the z corridor to the inner corner (8, 2), then along x.
  EXPECT_NEAR(agent->remainingDistance(), glm::length(Vector3(1, 0, 8)) + glm::length(Vector3(7, 0, 1)), 0.01f);
}

}  // namespace
