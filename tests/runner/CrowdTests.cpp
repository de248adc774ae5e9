// The crowd: its formation, who joins and who is lost, and the small crowd form.
#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/GameEventHandler.h"
#include "platform/render/AudioClip.h"
#include "platform/render/AudioSource.h"
#include "platform/render/Haptics.h"
#include "platform/render/Shape.h"
#include "runner/BaseTypeController.h"
#include "runner/CollectableInCrowd.h"
#include "runner/CollectableInCrowdWithChoose.h"
#include "runner/CrowdCollectable.h"
#include "runner/CrowdManager.h"
#include "runner/Enemies.h"
#include "runner/Gate.h"
#include "runner/GateCrosser.h"
#include "runner/Obstacle.h"
#include "runner/WalkingCharacter.h"
#include "settings/SoundManager.h"

namespace {

using namespace engine;

// Places a leader with followers in a scene, moves them by setting positions, steps frames and
// checks who is in the crowd and where. Followers are children of the leader and are pulled
// towards slots around it, so moving the leader carries them along, and SetFinished stops the pull
// when a test needs them to stay put. Contacts come from trigger colliders or from distance, and
// end in a changed follower count, a played effect or a haptic pulse. ColourTest adds people whose
// colour is matched against the leader's GateCrosser. The last test covers CrowdManager, a
// separate crowd with its own slot spacing.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_LT(glm::length(a - b), eps) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                     << ", " << b.z << ")";
}

class CrowdTest : public runnertest::RunnerTest {
 protected:
  // A running total, so tests compare it with a reading taken earlier instead of with zero.
  static int Pulses() { return Haptics::Total(); }
  // The difference of two world positions, not a local position, so a turned leader would not turn
  // the result. The index must be below Count().
  Vector3 Offset(const CrowdMaker* crowd, int i) const {
    return crowd->PlayersInCrowd()[static_cast<std::size_t>(i)]->transform().position() -
           leader->transform().position();
  }
};

// Ring k holds 2k + 4 slots at radius 0.3 x (k + 1), so ten rings give 4 + 6 + ... + 22 = 130.
// Slot 1 is a quarter turn round the first ring, and slot 4 starts the second ring at angle zero.
// The radius field grows as rings are laid and ends one step past the last: 0.3 x 11 = 3.3.
TEST_F(CrowdTest, TheCircleRingsLieAtMultiplesOfTheRadiusAndTheFifthFollowerOpensTheSecondRing) {
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 0);
  const std::vector<Vector3>& slots = crowd->Slots();
  ASSERT_EQ(slots.size(), 130u);
  EXPECT_FLOAT_EQ(crowd->radius, 3.3f) << "the radius of the ring after the last";
  std::size_t i = 0;
  for (int k = 0; k < 10; ++k) {
    for (int j = 0; j < 2 * k + 4; ++j, ++i) {
      EXPECT_NEAR(glm::length(slots[i]), 0.3f * static_cast<float>(k + 1), 1e-5f) << "ring " << k;
      EXPECT_EQ(slots[i].y, 0.f);
    }
  }
  ExpectNear(slots[0], {0.3f, 0, 0});
  ExpectNear(slots[1], {0, 0, 0.3f});
  ExpectNear(slots[4], {0.6f, 0, 0});

  crowd->UpdateCount(5);
  // Three seconds let the pull bring the followers from where they were made to their slots.
  AdvanceGameTime(3.f);
  ExpectNear(Offset(crowd, 4), {0.6f, 0, 0});
  ExpectNear(Offset(crowd, 1), {0, 0, 0.3f});  // slots do not turn: forward is world +z
}

TEST_F(CrowdTest, TheConusRowsRunBehindTheLeaderThreeAbreast) {
  leader = Make("leader");
  auto* crowd = Add<CrowdMaker>(leader);
  // Chosen before the first frame, after which the slots are read. Row r lies at z = -0.4 x (r +
  // 1) with x running 0.4, 0, -0.4, so 57 slots make 19 rows and slot 56 sits at -0.4 x 19 = -7.6.
  crowd->positionsType = CrowdPositionsType::Conus;
  Step();
  const std::vector<Vector3>& slots = crowd->Slots();
  ASSERT_EQ(slots.size(), 57u);
  ExpectNear(slots[0], {0.4f, 0, -0.4f});
  ExpectNear(slots[1], {0, 0, -0.4f});
  ExpectNear(slots[2], {-0.4f, 0, -0.4f});
  ExpectNear(slots[3], {0.4f, 0, -0.8f});
  ExpectNear(slots[56], {-0.4f, 0, -7.6f});
}

TEST_F(CrowdTest, AStartCountOfOneMakesNobodyAndTwoMakesTwoChildrenOfTheLeader) {
  EXPECT_EQ(MakeCrowd({0, 0, 0}, 1)->Count(), 0);
  Object::DestroyImmediate(leader);
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 2);
  ASSERT_EQ(crowd->Count(), 2);
  for (const Ref<GameObject>& f : crowd->PlayersInCrowd()) EXPECT_EQ(f->transform().parent(), &leader->transform());
}

TEST_F(CrowdTest, FollowersArePulledAFifthOfTheWayPerTenthOfASecondUntilTheFinish) {
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 2);
  GameObject* first = crowd->PlayersInCrowd()[0].get();
  first->transform().SetPosition({0, 0, -1});
  // The first slot is (0.3, 0, 0). Half the gap from (0, 0, -1) leaves the follower at (0.15, 0,
  // -0.5).
  Step(1, 0.1f);  // the leader does not move; the follower goes half way (0.1 s x 5)
  ExpectNear(first->transform().position(), Vector3{0.15f, 0, -0.5f});
  // 0.3 x 5 = 1.5 would carry the follower past its slot; cut to 1, it lands exactly on it.
  Step(1, 0.3f);  // the factor is capped at 1
  ExpectNear(first->transform().position(), {0.3f, 0, 0});

  crowd->SetFinished(true);
  first->transform().SetPosition({5, 0, 5});
  Step(10);
  ExpectNear(first->transform().position(), {5, 0, 5});
}

TEST_F(CrowdTest, AnObstacleCostsTheTouchedFollowerButNeverTheLastOneOrTheLeader) {
  MakeVibration();
  MakeEffects();
  GameObject* soundGo = Make("sound");
  Add<AudioSource>(soundGo);
  auto clip = std::make_unique<AudioClip>();
  auto* sound = Add<SoundManager>(soundGo);
  sound->_obstacle = clip.get();
  // The crowd starts ten units short of the obstacle, so no contact happens while it settles.
  CrowdMaker* crowd = MakeCrowd({0, 0, -10}, 2);
  Step(30);
  GameObject* obstacleGo = Make("obstacle", nullptr, {0.3f, 0, 0});
  Add<BoxCollider>(obstacleGo)->isTrigger = true;
  obstacleGo->GetComponent<BoxCollider>()->size = {0.2f, 1, 0.2f};
  auto* obstacle = Add<Obstacle>(obstacleGo);

  // Two followers at +-0.3 in x: only the right one passes through the obstacle.
  const int pulses = Pulses();
  // These references turn false once their object is destroyed, which is what the checks after the
  // contact rely on.
  Ref<GameObject> right = crowd->PlayersInCrowd()[0];
  Ref<GameObject> left = crowd->PlayersInCrowd()[1];
  ASSERT_GT(Offset(crowd, 0).x, 0.f);
  leader->transform().SetPosition({0, 0, 0});
  // Both followers are placed by hand because the second slot is (0, 0, 0.3), ahead of the leader
  // and not to its left. The leader moves first, as its children move with it. The obstacle spans
  // x from 0.2 to 0.4, which leaves the one at -0.3 clear of it.
  for (auto& f : crowd->PlayersInCrowd())
    f->transform().SetPosition(leader->transform().position() + Vector3{f == right ? 0.3f : -0.3f, 0, 0});
  Step(3);
  EXPECT_FALSE(right) << "the touched follower is destroyed";
  EXPECT_TRUE(left);
  EXPECT_EQ(crowd->Count(), 1);
  EXPECT_TRUE(obstacle->Activated());
  EXPECT_EQ(Pulses(), pulses + 1);
  EXPECT_EQ(soundGo->GetComponent<AudioSource>()->playCount(), 1);
  EXPECT_EQ(effects[4]->playCount(), 1);
  EXPECT_NEAR(effects[4]->transform().position().y, 3.f, 1e-4f);

  // The last follower walks through: it stays; neither sound nor pulse again; the leader is untouched.
  leader->transform().SetPosition({0, 0, 5});
  // Moving off and waiting ends the earlier contact, so coming back counts as a new one. This time
  // the leader stands in the obstacle together with its last follower.
  Step(20);
  leader->transform().SetPosition({0.3f, 0, 0});
  left->transform().SetPosition({0.3f, 0, 0});
  Step(3);
  EXPECT_TRUE(left);
  EXPECT_TRUE(leader->GetComponent<CrowdMaker>());
  EXPECT_EQ(crowd->Count(), 1);
  EXPECT_EQ(Pulses(), pulses + 1);
  EXPECT_EQ(soundGo->GetComponent<AudioSource>()->playCount(), 1);
  // Two more frames would reveal a leader whose destruction had been put off to a later frame.
  Step(2);
  EXPECT_NE(GameObject::Find("leader"), nullptr);
}

TEST_F(CrowdTest, ALeaderTouchingAnObstacleIsNotLostEvenInABigCrowd) {
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 3);
  // The leader is not in the follower list, so the call must change neither the count nor the
  // leader.
  crowd->RemoveFromCrowd(leader);
  Step();
  EXPECT_NE(GameObject::Find("leader"), nullptr);
  EXPECT_EQ(crowd->Count(), 3);
}

TEST_F(CrowdTest, AnEnemyTakesOneFollowerEvenWhenTwoTouchItInOneStep) {
  CrowdMaker* crowd = MakeCrowd({0, 0, -10}, 4);
  GameObject* enemyGo = Make("enemy", nullptr, {0, 0, 0});
  Add<BoxCollider>(enemyGo)->isTrigger = true;
  enemyGo->GetComponent<BoxCollider>()->size = {3, 1, 3};
  Add<Enemies>(enemyGo);
  // Without this the pull would draw the followers back towards the leader. The leader is moved
  // before they are placed, because moving it afterwards would carry its children five units out
  // of the enemy's box.
  crowd->SetFinished(true);
  leader->transform().SetPosition({0, 0, 5});
  for (auto& f : crowd->PlayersInCrowd()) f->transform().SetPosition({0, 0, 0});
  Step(2);
  EXPECT_EQ(crowd->Count(), 3);
  EXPECT_EQ(GameObject::Find("enemy"), nullptr);

  // Two followers' own contacts reported in one step, as a physics engine may: still one follower.
  auto* second = Add<Enemies>(Make("enemy2"));
  // A copy of the list, because the first contact removes a follower from the crowd's own list and
  // would shift the indices. The contacts are delivered by hand, as this enemy has no collider:
  // three followers, two contacts, two left.
  const std::vector<Ref<GameObject>> followers = crowd->PlayersInCrowd();
  for (std::size_t i = 0; i < 2; ++i) second->OnTriggerEnter(*followers[i]->GetComponent<SphereCollider>());
  EXPECT_EQ(crowd->Count(), 2);
}

// People of either colour for the crowd to meet. RunTo jumps straight to z, so people in between
// are not touched, and the two frames that follow let the contact be reported.
class ColourTest : public CrowdTest {
 protected:
  // A person of a colour standing at z, with a trigger, as on the track.
  CollectableInCrowdWithChoose* Person(ColorType colour, float z) {
    GameObject* go = Make(colour == ColorType::Red ? "red" : "green", nullptr, {0, 0, z});
    Add<BoxCollider>(go)->isTrigger = true;
    AnimatorOn(go);
    auto* p = Add<CollectableInCrowdWithChoose>(go);
    p->_colorType = colour;
    return p;
  }
  void RunTo(float z) {
    leader->transform().SetPosition({0, 0, z});
    Step(2);
  }
};

TEST_F(ColourTest, AWrongColouredPersonCostsTheLastFollowerAndDoesNotJoin) {
  MakeEffects();
  // The callback puts a GateCrosser on the leader. Its colour is Green until a Friends gate
  // changes it, so red is the wrong colour here.
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 2, nullptr, [&](GameObject& l) { Add<GateCrosser>(&l); });
  Ref<GameObject> last = crowd->PlayersInCrowd()[1];
  CollectableInCrowdWithChoose* red = Person(ColorType::Red, 5);
  Step();
  RunTo(5);
  EXPECT_EQ(crowd->Count(), 1);
  EXPECT_EQ(last->transform().parent(), nullptr) << "left behind, not destroyed";
  EXPECT_FALSE(crowd->IsFollower(&red->gameObject()));
  EXPECT_EQ(red->gameObject().GetComponent<Animator>()->TriggerCount("Smash"), 1);
  EXPECT_EQ(effects[1]->playCount(), 1);
  EXPECT_TRUE(log().Contains("Hit"));
  EXPECT_FALSE(red->enabled());
  // Leaving and returning makes a second contact, which must not cost the remaining follower.
  RunTo(10);
  RunTo(5);
  EXPECT_EQ(crowd->Count(), 1) << "a person meets the crowd once";

  // Matching colour joins and runs along.
  CollectableInCrowdWithChoose* green = Person(ColorType::Green, 15);
  // Turned away on purpose, so that a local angle of zero afterwards shows that joining reset it.
  green->transform().SetEulerAngles({0, 90, 0});
  Step();
  RunTo(15);
  EXPECT_EQ(crowd->Count(), 2);
  EXPECT_TRUE(crowd->IsFollower(&green->gameObject()));
  EXPECT_EQ(green->transform().parent(), &leader->transform());
  EXPECT_NEAR(green->transform().localEulerAngles().y, 0.f, 1e-3f) << "it faces the way the crowd runs";
  EXPECT_TRUE(green->gameObject().GetComponent<Animator>()->GetBool("Run"));
  EXPECT_EQ(effects[0]->playCount(), 1);
}

TEST_F(ColourTest, AnEmptyCrowdLosesNothingToAWrongColour) {
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 0, nullptr, [&](GameObject& l) { Add<GateCrosser>(&l); });
  Person(ColorType::Red, 5);
  Step();
  RunTo(5);
  EXPECT_EQ(crowd->Count(), 0);
}

TEST_F(ColourTest, AFriendsGateOnTheRightMakesRedTheColourThatJoins) {
  // The gate is in the scene before the leader's crosser, which takes up the gates that exist when
  // it is enabled. At z = 0 the leader is three units away; at 2.5 it is within one unit, and x =
  // 1 makes it the right side.
  GameObject* gateGo = Make("gate", nullptr, {0, 0, 3});
  Add<Gate>(gateGo)->_gateType = GATE_TYPE::Friends;
  gateGo->GetComponent<Gate>()->_useSprites = false;
  CrowdMaker* crowd = MakeCrowd({1, 0, 0}, 2, nullptr, [&](GameObject& l) {
    Add<BaseTypeController>(&l);
    Add<GateCrosser>(&l);
  });
  Person(ColorType::Red, 6);
  Person(ColorType::Green, 9);
  Step();
  leader->transform().SetPosition({1, 0, 2.5f});
  Step();
  EXPECT_EQ(crowd->GateCrosser()->ColorType(), ColorType::Red);
  RunTo(6);
  EXPECT_EQ(crowd->Count(), 3) << "red joins";
  RunTo(9);
  EXPECT_EQ(crowd->Count(), 2) << "green now costs one";
}

TEST_F(CrowdTest, CopiesForANumberGateAreOfEveryFollowerButTheNewest) {
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 0, FollowerTemplate("first"));
  crowd->UpdateCount(1);
  ASSERT_EQ(crowd->Count(), 1);
  // One follower is both the first and the newest, and then it is the one copied. A clone of a
  // clone carries the suffix twice, so the name shows that the copy came from a follower and not
  // from the template.
  crowd->UpdateFriendCount(3);
  ASSERT_EQ(crowd->Count(), 4);
  for (int i = 1; i < 4; ++i) {
    GameObject* copy = crowd->PlayersInCrowd()[static_cast<std::size_t>(i)].get();
    EXPECT_EQ(copy->name().rfind("first(Clone)(Clone)", 0), 0u) << "all copies of the first: " << copy->name();
    EXPECT_EQ(copy->transform().parent(), &leader->transform());
    EXPECT_TRUE(copy->GetComponent<Animator>()->GetBool("Run"));
    ExpectNear(copy->transform().position(), leader->transform().position());
  }

  // With two different followers the second (newest) is never copied.
  Object::DestroyImmediate(leader);
  crowd = MakeCrowd({0, 0, 0}, 0, FollowerTemplate("a"));
  crowd->UpdateCount(1);
  // Changing the template gives the second follower a different name, so a copy of it could be
  // told apart.
  crowd->_crowdTemplate = FollowerTemplate("b");
  crowd->UpdateCount(1);
  for (int round = 0; round < 20; ++round) {
    crowd->UpdateFriendCount(1);
    EXPECT_EQ(crowd->PlayersInCrowd().back()->name(), "a(Clone)(Clone)");
    // Takes the copy out again, so the next round starts from the same two followers. Twenty
    // rounds give a varying choice many chances to pick the wrong one.
    crowd->RemoveFromCrowd(1);
  }
  // Zero and negative numbers add nothing, and a negative one removes nothing either.
  crowd->UpdateFriendCount(0);
  crowd->UpdateFriendCount(-2);
  EXPECT_EQ(crowd->Count(), 2);
}

TEST_F(CrowdTest, AGroupJoinsWithinTwoUnitsAsManyFollowersAsItHasPeople) {
  MakeEffects();
  CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 0);
  GameObject* group = Make("group", nullptr, {0, 0, 2.5f});
  for (int i = 0; i < 3; ++i) Make("person", &group->transform(), {static_cast<float>(i) - 1.f, 0, 0});
  Add<CollectableInCrowd>(group);
  Step(3);
  EXPECT_EQ(crowd->Count(), 0);
  // The distance falls from 2.5 to 2.5 - 0.6 = 1.9, just inside the limit of two.
  leader->transform().SetPosition({0, 0, 0.6f});
  Step();
  EXPECT_EQ(crowd->Count(), 3);
  EXPECT_TRUE(log().Contains("Collect"));
  EXPECT_EQ(effects[5]->playCount(), 1);
  ExpectNear(effects[5]->transform().position(), {0, 2, 2.5f});
  // The group has to vanish without being collected a second time while the leader stays in reach.
  Step(3);
  EXPECT_EQ(GameObject::Find("group"), nullptr);
  EXPECT_EQ(crowd->Count(), 3);
}

TEST_F(CrowdTest, AWinCheersTheLeaderAndOnlyFollowersWithAnimators) {
  for (bool withAnimators : {false, true}) {
    SCOPED_TRACE(withAnimators);
    CrowdMaker* crowd = MakeCrowd({0, 0, 0}, 2);
    crowd->_crowdHasAnimator = withAnimators;
    Animator* own = AnimatorOn(Make("model", &leader->transform()));
    // Followers are children of the leader and have animators too. With the model first, a search
    // through the children in order meets the leader's own animator before theirs.
    leader->transform().GetChild(leader->transform().childCount() - 1)->SetAsFirstSibling();
    GameEventHandler::RaiseOnLevelFinish();
    EXPECT_EQ(own->TriggerCount("Win"), 1);
    for (const Ref<GameObject>& f : crowd->PlayersInCrowd())
      EXPECT_EQ(f->GetComponent<Animator>()->TriggerCount("Win"), withAnimators ? 1 : 0);
    // Removed so that the finish raised in the second pass meets a single crowd.
    Object::DestroyImmediate(leader);
  }
}

TEST_F(CrowdTest, TheSmallCrowdHasFiveRingsAFixedStepApartAndCollectsGroupsByDistance) {
  MakeEffects();
  GameObject* walker = Make("walker");
  Add<WalkingCharacter>(walker);
  auto* crowd = Add<CrowdManager>(walker);
  // Five rings of 4, 6, 8, 10 and 12 slots make 40. The first ring lies at the radius and each
  // further one 0.6 outside it, so slot 4 is at 1.6 and slot 39 at 1 + 4 x 0.6 = 3.4. In
  // CrowdMaker the step equals the radius instead.
  crowd->radius = 1.f;
  crowd->_startCrowdCount = 1;
  crowd->_spermaTemplate = FollowerTemplate();
  Step();
  ASSERT_EQ(crowd->PlayerPos().size(), 40u);
  EXPECT_NEAR(glm::length(crowd->PlayerPos()[0]), 1.f, 1e-5f);
  EXPECT_NEAR(glm::length(crowd->PlayerPos()[4]), 1.6f, 1e-5f);
  EXPECT_NEAR(glm::length(crowd->PlayerPos()[39]), 3.4f, 1e-5f);
  EXPECT_EQ(crowd->Followers().size(), 1u) << "any start count, one included";

  GameObject* group = Make("group", nullptr, {0, 0, 5});
  Make("a", &group->transform());
  Make("b", &group->transform());
  Add<CrowdCollectable>(group);
  Step();
  // The group at z = 5 is now 1.5 away. Its two children become two followers beside the starting
  // one.
  walker->transform().SetPosition({0, 0, 3.5f});
  Step(2);
  EXPECT_EQ(crowd->Followers().size(), 3u);
  EXPECT_EQ(GameObject::Find("group"), nullptr);
  EXPECT_EQ(effects[5]->playCount(), 1);
  // The walker itself is not a follower, so nothing is removed; the next call names a real
  // follower and takes one.
  crowd->RemoveFromCrowd(walker);
  EXPECT_EQ(crowd->Followers().size(), 3u);
  crowd->RemoveFromCrowd(crowd->Followers()[0].get());
  EXPECT_EQ(crowd->Followers().size(), 2u);
}

}  // namespace
