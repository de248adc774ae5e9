// The exam level: grades, picking and carrying books, handing them in, moving on and the finish.
#include <glm/geometric.hpp>

#include "LevelTest.h"
#include "common/GameEventHandler.h"
#include "levels/exam/Book.h"
#include "levels/exam/BookManager.h"
#include "levels/exam/FinishPlatform.h"
#include "levels/exam/Gate.h"
#include "levels/exam/LevelManager.h"
#include "levels/exam/Platform.h"
#include "levels/exam/PlayerController.h"
#include "platform/input/VariableJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "runner/BaseTypeController.h"
#include "runner/CameraController.h"

namespace {

using namespace engine;
using namespace ExamLevel;
using leveltest::Heard;

using ExamGrade = testsupport::EngineTest;

// Each grade is tried with a right book (1) and a wrong one (-1) on the same label. The label is
// set once per grade, so the second expectation also shows that UpdateGrade only returns the new
// text: for "B" it gives "A" and then "C", while a label already rewritten to "A" would give "A"
// again. D is stepped over both ways, "C" falling to "F" and "E" rising to "C".
TEST_F(ExamGrade, RightBooksRaiseWrongBooksLowerANeverMovesAndDIsNeverShown) {
  Text* label = GameObject::Create("Grade")->AddComponent<Text>();
  struct Case {
    const char* grade;
    const char* afterRight;
    const char* afterWrong;
  } cases[] = {{"A", "A", "A"}, {"B", "A", "C"}, {"C", "B", "F"}, {"D", "C", "E"}, {"E", "C", "F"}, {"F", "E", "F"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    label->SetText(c.grade);
    EXPECT_EQ(Platform::UpdateGrade(*label, 1), c.afterRight);
    EXPECT_EQ(Platform::UpdateGrade(*label, -1), c.afterWrong);
  }
  // Four ways to be no grade: empty, too long, a letter outside the scale and lower case. The text
  // has to come back as it was, not be turned into some default grade.
  for (const char* bad : {"", "AB", "G", "b"}) {
    label->SetText(bad);
    EXPECT_EQ(Platform::UpdateGrade(*label, 1), bad) << "a broken label keeps its text";
  }
}

class ExamTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Effects(4);
    Add<BoxCollider>(Make("Floor", nullptr, {0, -0.5f, 0}))->size = {60, 1, 200};
    stick = Add<VariableJoystick>(Make("Joystick"));
    arrow = Make("Arrow");
    arrow->SetActive(false);

    player = Make("Player", nullptr, {0, 1, 0});
    Add<CapsuleCollider>(player);
    body = Add<Rigidbody>(player);
    body->constraints = RigidbodyConstraints::FreezeRotation;
    animator = AnimatorOn(player);
    Add<BaseTypeController>(player);  // what contacts know the player by
    controller = Add<PlayerController>(player);
    controller->_speed = 250.f;  // a full stick: 5 units per second
    controller->_variableJoystick = stick;
    manager = Add<BookManager>(Make("Stack", &player->transform(), {0, 1.5f, -0.6f}));
    manager->_arrows = {arrow};
  }

  // A platform centred at z with its gate at z + 4 and a wall across z + 6; later ones start disabled.
  Platform* MakePlatform(const std::string& name, float z, const char* grade, bool enabled) {
    GameObject* root = Make(name, nullptr, {0, 0, z});
    GameObject* gateObject = Make("Gate", &root->transform(), {0, 1, 4});
    auto* gateBox = Add<BoxCollider>(gateObject);
    // The gate is a trigger the player can stand in. It reaches from z + 3 to z + 5, and the wall
    // begins at z + 5.5, so a player at the gate's centre is not inside the wall.
    gateBox->isTrigger = true;
    gateBox->size = {2, 2, 2};
    Gate* gate = Add<Gate>(gateObject);
    GameObject* wall = Make("Wall", &root->transform(), {0, 1, 6});
    auto* wallBox = Add<BoxCollider>(wall);
    wallBox->size = {20, 2, 1};
    Text* label = Add<Text>(Make("Grade", &root->transform()));
    label->SetText(grade);
    std::vector<Ref<GameObject>> stairs;
    for (int i = 0; i < 4; ++i) stairs.emplace_back(Make("Step" + std::to_string(i), &root->transform()));
    Platform* p = root->AddComponent<Platform>();
    // Held disabled while its fields are filled and enabled last, because enabling hides the
    // stairs and therefore needs the list in place. A platform made with enabled = false stays
    // this way until a LevelManager reaches it.
    p->SetEnabled(false);
    p->_wallColliders = {wallBox};
    p->_gradeTxt = label;
    p->_stairs = stairs;
    p->_gate = gate;
    if (enabled) p->SetEnabled(true);
    return p;
  }
  Book* MakeBook(BookType type, Vector3 at) {
    GameObject* go = Make(type == BookType::Right ? "RightBook" : "WrongBook", nullptr, at);
    Add<BoxCollider>(go)->isTrigger = true;
    Make("Cover", &go->transform());
    auto* book = Add<Book>(go);
    // The kind is set before any frame runs, so the first contact already sees the right one.
    book->_bookType = type;
    return book;
  }
  // Puts the player (and the stack it carries) at a point and lets physics see it.
  void StandAt(Vector3 at, int frames = 2) {
    player->transform().SetPosition(at);
    // Clears what is left of earlier steering or falling, which would carry the player off the
    // chosen point during the frames that follow.
    body->SetVelocity({0, 0, 0});
    Step(frames);
  }
  // Picks books of these kinds, in order, by standing on each.
  void Pick(std::initializer_list<BookType> kinds) {
    // Books lie at x = -8, -6, -4 and so on, two units apart so that each stand picks one book and
    // the order of kinds becomes the order in the stack. The row at z = -4 keeps clear of a first
    // platform's gate at z = 4.
    float x = -8.f;
    for (BookType k : kinds) {
      MakeBook(k, {x, 1, -4});
      StandAt({x, 1, -4});
      x += 2.f;
    }
  }
  // MakePlatform wires a single wall, so its collider alone tells whether the way is open.
  bool WallOpen(Platform* p) const { return !p->_wallColliders[0]->enabled(); }

  VariableJoystick* stick = nullptr;
  GameObject *player = nullptr, *arrow = nullptr;
  Rigidbody* body = nullptr;
  Animator* animator = nullptr;
  PlayerController* controller = nullptr;
  BookManager* manager = nullptr;
  Heard<BookType> handedIn{EventHandler::onGateBook};
  Heard<> finished{GameEventHandler::onLevelFinished};
};

TEST_F(ExamTest, SixBooksGoInTopFirstATenthApartAndTheWallsOpenAfterTheFourth) {
  Platform* platform = MakePlatform("Platform1", 0, "C", true);
  Step();
  Pick({BookType::Right, BookType::Wrong, BookType::Right});
  Step();
  EXPECT_FALSE(arrow->activeSelf()) << "three books are not enough to point the way";
  Pick({BookType::Right, BookType::Right, BookType::Wrong});
  ASSERT_EQ(manager->TotalActiveBooks(), 6);
  EXPECT_TRUE(arrow->activeSelf()) << "four books or more: the gate points the way";

  player->transform().SetPosition({0, 1, 4});  // into the gate, and stay
  Step();
  const double start = Time::timeAsDouble();
  std::vector<double> at;
  std::vector<int> openAfter;
  while (handedIn.count() < 6 && Time::timeAsDouble() - start < 2.0) {
    const int before = handedIn.count();
    Step();
    if (handedIn.count() > before) {
      at.push_back(Time::timeAsDouble());
      if (WallOpen(platform) && openAfter.empty()) openAfter.push_back(handedIn.count());
    }
  }
  ASSERT_EQ(handedIn.count(), 6);
  const std::vector<BookType> topFirst = {BookType::Wrong, BookType::Right, BookType::Right,
                                          BookType::Right, BookType::Wrong, BookType::Right};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(std::get<0>(handedIn.calls[static_cast<std::size_t>(i)]), topFirst[static_cast<std::size_t>(i)]) << i;
  for (std::size_t i = 1; i < at.size(); ++i) {
    // A tenth of a second, give or take the frame and physics step the next contact falls in.
    EXPECT_GE(at[i] - at[i - 1], 0.099) << i;
    EXPECT_LE(at[i] - at[i - 1], 0.14) << i;
  }
  ASSERT_EQ(openAfter.size(), 1u);
  EXPECT_EQ(openAfter[0], 4) << "the walls open with the fourth book";
  EXPECT_FALSE(platform->Gate()->enabled());
  EXPECT_EQ(platform->TotalBooksInGate(), 2) << "the fifth and sixth count towards a new four";
  EXPECT_EQ(manager->TotalActiveBooks(), 0);
  Step();
  EXPECT_EQ(manager->transform().childCount(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(platform->_stairs[static_cast<std::size_t>(i)]->activeSelf()) << i;
  // C -W-> F -R-> E -R-> C -R-> B -W-> C -R-> B
  EXPECT_EQ(platform->_gradeTxt->text(), "B");
  Step(20);
  EXPECT_EQ(handedIn.count(), 6) << "an empty stack hands in nothing";
}

TEST_F(ExamTest, APickedBookIsCarriedOnceAndStacksATenthApart) {
  Pick({BookType::Right});
  EXPECT_EQ(Plays(1), 1) << "a right book cheers";
  EXPECT_EQ(Plays(3), 0);
  Pick({BookType::Wrong});
  EXPECT_EQ(Plays(3), 1) << "a wrong one does not";
  EXPECT_EQ(Plays(1), 1);
  EXPECT_EQ(Plays(0), 3) << "every pick marks the character, a right one its book too";
  EXPECT_LT(glm::length(Where(0) - (player->transform().position() + Vector3{0, 0.5f, 0})), 0.05f);
  EXPECT_EQ(Plays(2), 0);
  // Stand where both carried books overlap a third one and each other for a while.
  Book* third = MakeBook(BookType::Right, {5, 1, 5});
  StandAt({5, 1, 5}, 10);
  ASSERT_EQ(manager->TotalActiveBooks(), 3);
  ASSERT_EQ(manager->Books().size(), 3u);
  EXPECT_EQ(manager->Books().back().get(), third);
  EXPECT_TRUE(third->IsPicked());
  AdvanceGameTime(0.6f);
  for (int i = 0; i < 3; ++i) {
    Transform& t = manager->Books()[static_cast<std::size_t>(i)]->transform();
    EXPECT_EQ(t.parent(), &manager->transform());
    EXPECT_LT(glm::length(t.localPosition() - Vector3{0, 0.1f * static_cast<float>(i), 0}), 1e-4f) << i;
    EXPECT_FLOAT_EQ(t.localScale().x, 0.5f);
  }
}

TEST_F(ExamTest, MovingOnLosesTheCarriedBooksAndEnablesTheNextPlatform) {
  Platform* first = MakePlatform("Platform1", 0, "B", true);
  Platform* second = MakePlatform("Platform2", 20, "C", false);
  // Switched on by hand, so that finding it hidden later proves that enabling the platform did it.
  second->_stairs[0]->SetActive(true);
  auto* levels = Add<LevelManager>(Make("Levels"));
  levels->platforms = {first, second};
  GameObject* entrance = Make("Entrance", nullptr, {0, 0.5f, 14});
  Add<BoxCollider>(entrance)->isTrigger = true;
  Add<PlatformCollider>(entrance);
  Pick({BookType::Right, BookType::Right, BookType::Wrong, BookType::Right});
  ASSERT_EQ(manager->TotalActiveBooks(), 4);
  ASSERT_TRUE(arrow->activeSelf());
  // Copies of the references, since the manager's own list is emptied. A Ref reads as false once
  // its object is destroyed, which the loop at the end relies on.
  std::vector<Ref<Book>> carried = manager->Books();

  // The jump goes straight to the entrance at z = 14, past the first gate at z = 4, so no book is
  // handed in on the way.
  StandAt({0, 1, 14});
  EXPECT_EQ(levels->CurrentPlatform(), 1);
  EXPECT_TRUE(second->enabled());
  EXPECT_TRUE(first->enabled()) << "the platforms behind stay enabled";
  EXPECT_FALSE(second->_stairs[0]->activeSelf()) << "an enabled platform starts with its stairs hidden";
  EXPECT_EQ(manager->TotalActiveBooks(), 0);
  EXPECT_TRUE(manager->Books().empty());
  EXPECT_FALSE(arrow->activeSelf());
  for (const Ref<Book>& b : carried) EXPECT_FALSE(b) << "the books not handed in are lost";
  EXPECT_EQ(handedIn.count(), 0);
}

TEST_F(ExamTest, AHandInAtTheNextGateLeavesThePlatformsBehindAlone) {
  Platform* first = MakePlatform("Platform1", 0, "B", true);
  Platform* second = MakePlatform("Platform2", 20, "C", true);
  Pick({BookType::Wrong});
  StandAt({0, 1, 24}, 12);  // the second platform's gate
  ASSERT_EQ(handedIn.count(), 1);
  EXPECT_EQ(second->_gradeTxt->text(), "F");
  EXPECT_EQ(second->TotalBooksInGate(), 1);
  EXPECT_EQ(first->_gradeTxt->text(), "B") << "its grade was earned at its own gate";
  EXPECT_EQ(first->TotalBooksInGate(), 0);
}

TEST_F(ExamTest, AGateThatFoundTheStackGoneTakesBooksAgainLater) {
  Platform* platform = MakePlatform("Platform1", 0, "C", true);
  Pick({BookType::Right});
  // Three frames are enough to touch the gate and start a hand-in, but too few for the book to go
  // in.
  StandAt({0, 1, 4}, 3);
  EXPECT_FALSE(platform->Gate()->CanPassBook()) << "a hand-in is under way";
  EventHandler::RaiseOnPlatformPass();  // the stack is lost meanwhile
  // Twelve frames away from the gate let the pending hand-in run out and find no stack. The gate
  // must then free itself, or the second Pick could never be handed in.
  StandAt({0, 1, -10}, 12);
  EXPECT_EQ(handedIn.count(), 0);
  EXPECT_TRUE(platform->Gate()->CanPassBook());
  Pick({BookType::Right});
  StandAt({0, 1, 4}, 12);
  EXPECT_EQ(handedIn.count(), 1);
  EXPECT_EQ(platform->_gradeTxt->text(), "B");
}

TEST_F(ExamTest, TheFinishTouchedTwiceFinishesOnce) {
  GameObject* cameraObject = Make("Camera", nullptr, {0, 8, -6});
  cameraObject->SetTag(Camera::kMainCameraTag);
  Add<Camera>(cameraObject);
  auto* follow = Add<CameraController>(cameraObject);
  controller->cameraController = follow;
  GameObject* pivot = Make("Pivot", nullptr, {3, 4, 40});
  pivot->transform().SetEulerAngles({20, 180, 0});
  controller->_cameraFinishPivot = &pivot->transform();
  GameObject* next = Make("Next");
  next->SetActive(false);
  controller->_nextBtn = next;
  GameObject* finishObject = Make("Finish", nullptr, {0, 1, 50});
  auto* finishBox = Add<BoxCollider>(finishObject);
  finishBox->isTrigger = true;
  finishBox->size = {6, 2, 6};
  auto* finish = Add<FinishPlatform>(finishObject);
  Step();

  stick->SetAxes(0.f, 1.f);
  StandAt({1, 1, 48}, 3);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_TRUE(finish->IsReady());
  EXPECT_TRUE(controller->IsFinished());
  EXPECT_FALSE(stick->gameObject().activeSelf()) << "the joystick hides";
  EXPECT_EQ(animator->TriggerCount("Victory"), 1);
  EXPECT_FALSE(follow->enabled()) << "the camera stops following";
  StandAt({-1, 1, 49}, 3);
  StandAt({1, 1, 30}, 3);
  StandAt({1, 1, 48}, 3);
  EXPECT_EQ(finished.count(), 1) << "later contacts do nothing";
  EXPECT_EQ(Plays(2), 1) << "the finish effect, once";
  AdvanceGameTime(1.65f);  // some 1.8 s after the finish
  EXPECT_FALSE(next->activeSelf());
  AdvanceGameTime(0.45f);
  EXPECT_LT(glm::length(player->transform().position() - Vector3{0, 1, 50}), 0.05f) << "led to the middle";
  EXPECT_NEAR(player->transform().eulerAngles().y, 180.f, 0.5f);
  EXPECT_LT(glm::length(cameraObject->transform().position() - Vector3{3, 4, 40}), 1e-3f);
  EXPECT_TRUE(next->activeSelf());
}

TEST_F(ExamTest, TheStickSteersThroughTheBodyAndAStickAtRestStopsIt) {
  Step(3);
  // A stick of length 1, so the body should move at the full 5 units per second: 0.6 and 0.8 give
  // a velocity of (3, 0, 4).
  stick->SetAxes(0.6f, 0.8f);
  Step(4);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_LT(glm::length(body->velocity() - Vector3{0.6f, 0, 0.8f} * 5.f), 0.05f);
  EXPECT_GT(glm::dot(player->transform().forward(), Vector3{0.6f, 0, 0.8f}), 0.999f) << "faces the stick";
  // A length of about 0.07 counts as rest. The body has to stop outright, not creep along at a
  // small share of its speed.
  stick->SetAxes(0.05f, 0.05f);
  Step(4);
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_LT(glm::length(body->velocity()), 1e-3f);
}

}  // namespace
