// The food-serving levels: carrying one item at a time, judging orders, the cafe's finish on the last
// serve, the job's customers and score, and the tables' contacts.
#include <glm/geometric.hpp>

#include "LevelTest.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/food/EventHandler.h"
#include "levels/food/JobLevelController.h"
#include "levels/food/LevelController.h"
#include "levels/food/Tables.h"
#include "platform/input/VariableJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "runner/JoystickTypeController.h"

namespace {

using namespace engine;
using ChooseFood::EventHandler;
using leveltest::Heard;
using K = ObjectCollectType;

// Holds what the cafe, job and table tests share. The fixture owns the pictures and the order
// list, while the controllers only get pointers to them through Wire, so both must outlive any
// controller in use. Tests mostly raise the table and serve events themselves instead of walking a
// player about, then read the tray, the bubbles and the recorded events.
class FoodTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Each picture is its own allocation, so its address stays fixed while the vector grows. The
    // tests tell pictures apart by address alone.
    for (int i = 0; i < 4; ++i) sprites.push_back(std::make_unique<Sprite>());
    orders = std::make_unique<ObjecttypeSO>();
  }

  // The serving parts both controllers share: bubbles for one to three items, pictures, places on the
  // serving table, and one food table per kind.
  void Wire(ChooseFood::ServingController* c, std::vector<std::vector<K>> missions) {
    // Orders are appended, not replaced. A test that wires a second controller has to start from a
    // fresh list, or the old orders would come first.
    for (auto& m : missions) orders->ObjectTypes.push_back({m});
    c->levelFoods = orders.get();
    for (int n = 1; n <= 3; ++n) {
      GameObject* icon = Make("Bubble" + std::to_string(n));
      // Bubbles start both transparent and inactive, so a visible one was shown by the controller.
      Add<CanvasGroup>(icon)->SetAlpha(0.f);
      // Every bubble gets three pictures whatever its size, so BubbleItem finds a child for slots
      // 0 to 2.
      for (int k = 0; k < 3; ++k) Add<Image>(Make("Item" + std::to_string(k), &icon->transform()));
      icon->SetActive(false);
      c->foodIcons.emplace_back(icon);
    }
    for (auto& s : sprites) c->foodSprites.emplace_back(s.get());
    for (int i = 0; i < 3; ++i)
      c->_foodOnTablePivots.emplace_back(&Make("Place" + std::to_string(i), nullptr, {float(i), 1, 10})->transform());
  }
  // The food shown on a table of that kind (a copy is what the hand takes).
  GameObject* Food(K kind) {
    // One object per kind, found again by name. Repeated calls return the same food, which lets a
    // test compare the object an event carried with Food(kind).
    const std::string name = "Food" + std::to_string(static_cast<int>(kind));
    if (GameObject* f = GameObject::Find(name)) return f;
    return Make(name, nullptr, {static_cast<float>(kind), 1, 5});
  }
  void Pick(K kind) {
    // Stands in for touching a food table. The item reaches the tray only when its jump ends, so a
    // test that wants the moment in between raises this event itself and does not call Pick.
    EventHandler::RaiseOnTable(Food(kind), kind);
    AdvanceGameTime(1.05f);  // the longest pick jump
  }
  Image* BubbleItem(ChooseFood::ServingController* c, int size, int slot) {
    // The list starts with the one-item bubble, so a bubble for n items sits at index n - 1.
    return c->foodIcons[static_cast<std::size_t>(size - 1)]->transform().GetChild(slot)->GetComponent<Image>();
  }
  float BubbleAlpha(ChooseFood::ServingController* c, int size) {
    return c->foodIcons[static_cast<std::size_t>(size - 1)]->GetComponent<CanvasGroup>()->alpha();
  }

  std::vector<std::unique_ptr<Sprite>> sprites;
  std::unique_ptr<ObjecttypeSO> orders;
  Heard<> finished{GameEventHandler::onLevelFinished};
  Heard<> failed{GameEventHandler::onLevelFailed};
  // Counts the serves judged right; a wrong serve leaves it alone.
  Heard<ObjectType, float> picks{PickEventHandler::onPickObject};
};

// Order on the tray does not matter, but the number of each kind does. One Cake and two Coffees
// against two Cakes and one Coffee have equal length and the same kinds, and still do not match.
// Trays shorter or longer than the order fail too.
TEST(FoodOrders, AnOrderIsRightWhenTheSortedKindsMatch) {
  struct Case {
    std::vector<K> tray, order;
    bool right;
  } cases[] = {
      {{K::Cake}, {K::Cake}, true},
      {{K::Coffee, K::Cake}, {K::Cake, K::Coffee}, true},
      {{K::Milk, K::Bear, K::Milk}, {K::Milk, K::Milk, K::Bear}, true},
      {{K::Cake}, {K::Coffee}, false},
      {{K::Cake}, {K::Cake, K::Cake}, false},
      {{K::Cake, K::Coffee, K::Coffee}, {K::Cake, K::Cake, K::Coffee}, false},
      {{K::Cake, K::Cake}, {K::Cake}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseFood::ServingController::MatchesOrder(c.tray, c.order), c.right);
}

TEST_F(FoodTest, TheCafeAndTheJobEachDrawTheirOwnKindsAndNoOthers) {
  GameObject* go = Make("Levels");
  go->SetActive(false);
  auto* cafe = Add<ChooseFood::LevelController>(go);
  auto* job = Add<ChooseFood::JobLevelController>(go);
  for (auto& sprite : sprites) {
    cafe->foodSprites.emplace_back(sprite.get());
    job->foodSprites.emplace_back(sprite.get());
  }
  struct Case {
    K kind;
    int cafe, job;  // the picture's index, -1 for none
  } cases[] = {{K::Cake, 0, 0},   {K::Strawberry, 1, 1},  {K::Coffee, 2, 2},      {K::IceCream, 3, 3},
               {K::Phone, -1, 0}, {K::SoccerBall, -1, 1}, {K::HeadPhones, -1, 2}, {K::Milk, 1, -1},
               {K::Bear, 2, -1},  {K::Banana, 0, -1}};
  const auto picture = [&](int i) { return i < 0 ? nullptr : sprites[static_cast<std::size_t>(i)].get(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(cafe->GetSprite(c.kind).get(), picture(c.cafe));
    EXPECT_EQ(job->GetSprite(c.kind).get(), picture(c.job));
  }
}

// --- the cafe ---

class CafeTest : public FoodTest {
 protected:
  ChooseFood::LevelController* Cafe(std::vector<std::vector<K>> missions) {
    GameObject* go = Make("Cafe", nullptr, {0, 0, -3});
    go->SetActive(false);
    auto* c = Add<ChooseFood::LevelController>(go);
    Wire(c, std::move(missions));
    carrier = Actor("Carrier");
    date = Actor("Date");
    GameObject* spare = Make("SpareHand");  // an inactive character variant's hand
    spare->SetActive(false);
    hand = &Make("Hand", &carrier->transform(), {0, 1, 0.5f})->transform();
    c->_foodPivots = {&spare->transform(), hand};
    c->_actorAnimators = {carrier};
    c->_playerAnimator = {date};
    Effects(1);
    go->SetActive(true);
    Step();  // Start shows the first order
    return c;
  }
  Animator *carrier = nullptr, *date = nullptr;
  Transform* hand = nullptr;
};

TEST_F(CafeTest, ANewPickDropsTheCarriedItemAndTheTrayHoldsOnlyTheNewKind) {
  ChooseFood::LevelController* cafe = Cafe({{K::Coffee}});
  Pick(K::Cake);
  ASSERT_EQ(hand->childCount(), 1);
  Transform* cake = hand->GetChild(0);
  EXPECT_LT(glm::length(cake->localPosition()), 1e-4f) << "it jumped into the hand";
  EXPECT_FLOAT_EQ(cake->localScale().x, 1.5f);
  EXPECT_EQ(cafe->FoodOnTray(), std::vector<K>{K::Cake});
  EXPECT_TRUE(carrier->GetBool("Carry"));
  EXPECT_FALSE(carrier->GetBool("Run"));
  EXPECT_EQ(Plays(0), 1);
  EXPECT_EQ(Where(0), hand->position()) << "entry 1 of the hands, the pick count, marks the pick";

  EventHandler::RaiseOnTable(Food(K::Coffee), K::Coffee);
  EXPECT_EQ(cake->parent(), nullptr) << "the old item is let go at once and stays in the scene";
  EXPECT_TRUE(cafe->FoodOnTray().empty());
  Step();
  EXPECT_EQ(Plays(0), 1) << "the mark waits for the item to land";
  AdvanceGameTime(1.05f);
  EXPECT_EQ(Plays(0), 2);
  EXPECT_LT(glm::length(cake->position() - Vector3{0, 0, -3}), 1e-3f) << "it hopped to the controller";
  EXPECT_EQ(cake->localScale().x, 0.f) << "and shrank";
  EXPECT_EQ(hand->childCount(), 1);
  EXPECT_EQ(cafe->FoodOnTray(), std::vector<K>{K::Coffee});
}

TEST_F(CafeTest, EachServeIsJudgedAndTheLastServeFinishesRightOrWrong) {
  ChooseFood::LevelController* cafe = Cafe({{K::Cake}, {K::Coffee, K::IceCream}, {K::Banana}});
  EXPECT_TRUE(cafe->foodIcons[0]->activeSelf());
  AdvanceGameTime(0.4f);
  EXPECT_LT(BubbleAlpha(cafe, 1), 0.9f) << "the order fades in over a second";
  EXPECT_GT(BubbleAlpha(cafe, 1), 0.f);
  AdvanceGameTime(0.6f);
  EXPECT_FLOAT_EQ(BubbleAlpha(cafe, 1), 1.f);
  EXPECT_EQ(BubbleItem(cafe, 1, 0)->sprite().get(), sprites[0].get()) << "Cake is picture 0";

  EventHandler::RaiseOnFoodCheck();  // empty-handed, not the last order: nothing
  EXPECT_EQ(cafe->MissionOrder(), 0);
  EXPECT_EQ(finished.count(), 0);

  Pick(K::Cake);
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(picks.count(), 1);
  EXPECT_EQ(date->TriggerCount("Clap"), 1);
  EXPECT_EQ(cafe->MissionOrder(), 1);
  EXPECT_TRUE(cafe->FoodOnTray().empty());
  EXPECT_FALSE(carrier->GetBool("Carry"));
  EXPECT_TRUE(cafe->foodIcons[1]->activeSelf()) << "the two-item bubble shows the next order";
  EXPECT_EQ(BubbleItem(cafe, 2, 0)->sprite().get(), sprites[2].get()) << "Coffee is picture 2";
  EXPECT_EQ(BubbleItem(cafe, 2, 1)->sprite().get(), sprites[3].get()) << "IceCream is picture 3";
  AdvanceGameTime(1.f);
  EXPECT_FLOAT_EQ(BubbleAlpha(cafe, 1), 0.f);
  EXPECT_FLOAT_EQ(BubbleAlpha(cafe, 2), 1.f);

  Pick(K::Coffee);  // one item can never fill a two-item order
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(date->TriggerCount("Sad"), 1);
  EXPECT_EQ(picks.count(), 1);
  EXPECT_EQ(finished.count(), 0);

  Pick(K::Cake);  // wrong for the last order, and still the end
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(date->TriggerCount("Sad"), 2);
  EXPECT_EQ(cafe->MissionOrder(), 3);
  EXPECT_NEAR(cafe->Progress(), 0.2f, 1e-6f);
  AdvanceGameTime(1.f);
  for (int n = 1; n <= 3; ++n) EXPECT_FLOAT_EQ(BubbleAlpha(cafe, n), 0.f) << "no bubble after the last order";
  EventHandler::RaiseOnFoodCheck();
  Pick(K::Banana);
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(finished.count(), 1) << "finished once";
  EXPECT_EQ(failed.count(), 0);
}

// There are bubbles for one to three items only. A longer order must not reach past the end of
// that list, and it still has to be judged and followed by the next one.
TEST_F(CafeTest, AnOrderOfFourShowsNoBubbleButIsJudged) {
  ChooseFood::LevelController* cafe = Cafe({{K::Cake, K::Cake, K::Coffee, K::Milk}, {K::Cake}});
  AdvanceGameTime(1.f);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(cafe->foodIcons[static_cast<std::size_t>(n - 1)]->activeSelf()) << n;
  Pick(K::Cake);
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(date->TriggerCount("Sad"), 1);
  EXPECT_EQ(cafe->MissionOrder(), 1);
  EXPECT_TRUE(cafe->foodIcons[0]->activeSelf()) << "the next order shows";
}

TEST_F(CafeTest, ACafeWithoutOrdersSaysSo) {
  Cafe({});
  EXPECT_TRUE(log().Contains("Cafe: the serving level has no orders (levelFoods is empty)"));
  Pick(K::Cake);
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(finished.count(), 0);
  // Counts cannot be negative, so a sum of 0 means neither reaction was triggered.
  EXPECT_EQ(date->TriggerCount("Sad") + date->TriggerCount("Clap"), 0);
}

TEST_F(CafeTest, TouchingTheServingTableEmptyHandedDuringTheLastOrderFinishes) {
  // With a single order, the first is also the last. That is the one case where an empty hand has
  // an effect: in a cafe with orders still to follow, the same touch does nothing.
  ChooseFood::LevelController* cafe = Cafe({{K::Milk}});
  EXPECT_EQ(BubbleItem(cafe, 1, 0)->sprite().get(), sprites[1].get()) << "Milk is picture 1";
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(cafe->MissionOrder(), 0) << "nothing was served";
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(CafeTest, ServedItemsGoToTheTableAndShrinkAwayTwoSecondsLater) {
  ChooseFood::LevelController* cafe = Cafe({{K::Strawberry}, {K::Phone}});
  Pick(K::Strawberry);
  // A Ref instead of a plain pointer, because the item is destroyed later and the Ref then reads
  // as false.
  Ref<GameObject> item(&hand->GetChild(0)->gameObject());
  EventHandler::RaiseOnFoodCheck();
  // The serve has already moved the bubble on to the second order. A kind without a picture clears
  // the slot, so the strawberry does not stay there.
  EXPECT_EQ(BubbleItem(cafe, 1, 0)->sprite().get(), nullptr) << "the cafe has no picture of a phone";
  AdvanceGameTime(0.55f);
  Transform* place = cafe->_foodOnTablePivots[0].get();
  ASSERT_EQ(place->childCount(), 1);
  EXPECT_LT(glm::length(item->transform().position() - place->position()), 1e-3f);
  // 0.55 + 1.4 is 1.95 s after the serve, just short of the 2 s wait, so the item is still at full
  // size. Another 1.1 s makes 3.05 s, past the end of the one-second shrink.
  AdvanceGameTime(1.4f);
  EXPECT_TRUE(item);
  EXPECT_FLOAT_EQ(item->transform().localScale().x, 1.5f);
  AdvanceGameTime(1.1f);
  EXPECT_FALSE(item) << "cleared 2 s after the serve, over 1 s";
}

// --- the job ---

class JobTest : public FoodTest {
 protected:
  // Customers queue at x = 6; orders[i] belongs to customer i; `extraAgents` stand in line behind.
  ChooseFood::JobLevelController* Job(std::vector<std::vector<K>> missions, int extraAgents) {
    GameObject* go = Make("Job", nullptr, {0, 0, -3});
    go->SetActive(false);
    auto* c = Add<ChooseFood::JobLevelController>(go);
    const int customers = static_cast<int>(missions.size()) + extraAgents;
    Wire(c, std::move(missions));
    for (int i = 0; i < customers; ++i) {
      Animator* a = Actor("Customer" + std::to_string(i));
      a->transform().SetPosition({6.f + 2.f * static_cast<float>(i), 0, 4});
      a->transform().SetEulerAngles({0, -90, 0});
      c->_agents.emplace_back(&a->gameObject());
      customers_.push_back(a);
    }
    carrier = Actor("Carrier");
    hand = &Make("Hand", &carrier->transform(), {0, 1, 0.5f})->transform();
    c->_handPivots = {hand};
    c->_playerAnimators = {carrier};
    Effects(1);
    go->SetActive(true);
    Step();
    return c;
  }
  // Waits for the current customer to be at the counter with its order showing.
  bool AtCounter(ChooseFood::JobLevelController* job) {
    return StepUntil([&] { return job->AwaitingServe(); }, 600);
  }
  float X(int customer) const { return customers_[static_cast<std::size_t>(customer)]->transform().position().x; }

  std::vector<Animator*> customers_;
  Animator* carrier = nullptr;
  Transform* hand = nullptr;
};

TEST_F(JobTest, CustomersComeOneAtATimeAndLeaveAfterTheirServe) {
  ChooseFood::JobLevelController* job = Job({{K::Phone}, {K::HeadPhones}}, 1);
  EXPECT_TRUE(customers_[0]->GetBool("Run"));
  EXPECT_FALSE(job->AwaitingServe());
  AdvanceGameTime(1.05f);
  EXPECT_FLOAT_EQ(X(0), 0.f);
  EXPECT_FALSE(customers_[0]->GetBool("Run"));
  EXPECT_TRUE(job->AwaitingServe());
  EXPECT_TRUE(job->foodIcons[0]->activeSelf());
  EXPECT_EQ(BubbleItem(job, 1, 0)->sprite().get(), sprites[0].get()) << "the job draws a phone as picture 0";
  AdvanceGameTime(0.5f);
  EXPECT_LT(std::abs(customers_[0]->transform().eulerAngles().y), 0.5f) << "faces the counter";

  EventHandler::RaiseOnTable(Food(K::Phone), K::Phone);
  EXPECT_EQ(Plays(0), 1) << "the hand is marked as it takes the item";
  EXPECT_EQ(Where(0), hand->position());
  AdvanceGameTime(1.05f);
  EXPECT_TRUE(carrier->GetBool("Carry"));
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(customers_[0]->TriggerCount("Clap"), 1);
  EXPECT_EQ(picks.count(), 1);
  AdvanceGameTime(1.95f);
  EXPECT_EQ(job->MissionOrder(), 0) << "the customer stays 2 s";
  AdvanceGameTime(0.1f);
  EXPECT_EQ(job->MissionOrder(), 1);
  AdvanceGameTime(1.f);
  EXPECT_FLOAT_EQ(X(0), -5.f);
  EXPECT_FLOAT_EQ(X(1), 0.f);
  EXPECT_FLOAT_EQ(X(2), 10.f) << "the one behind waits";
  EXPECT_TRUE(job->AwaitingServe());
  EXPECT_EQ(BubbleItem(job, 1, 0)->sprite().get(), sprites[2].get()) << "headphones are picture 2";
}

TEST_F(JobTest, ThreeRightOrdersOfFiveWinAndTwoLose) {
  struct Case {
    int rights;
    bool wins;
  } cases[] = {{3, true}, {2, false}, {5, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    finished.calls.clear();
    failed.calls.clear();
    for (Animator* a : customers_) Object::DestroyImmediate(&a->gameObject());
    customers_.clear();
    for (const char* name : {"Job", "Carrier"})
      if (GameObject* go = GameObject::Find(name)) Object::DestroyImmediate(go);
    orders = std::make_unique<ObjecttypeSO>();
    ChooseFood::JobLevelController* job = Job({{K::Cake}, {K::Strawberry}, {K::Coffee}, {K::IceCream}, {K::SoccerBall}},
                                              1);
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(AtCounter(job)) << i;
      const K wanted = job->OrderItems(i)[0];
      Pick(i < 5 - c.rights ? (wanted == K::Cake ? K::Coffee : K::Cake) : wanted);  // the last ones right
      EventHandler::RaiseOnFoodCheck();
    }
    AdvanceGameTime(2.1f);
    EXPECT_EQ(finished.count(), c.wins ? 1 : 0);
    EXPECT_EQ(failed.count(), c.wins ? 0 : 1);
    EXPECT_EQ(picks.count(), c.rights);
    picks.calls.clear();
  }
}

TEST_F(JobTest, ASecondServeDuringThePauseSkipsNoCustomer) {
  ChooseFood::JobLevelController* job = Job({{K::Cake}, {K::Coffee}, {K::IceCream}}, 1);
  ASSERT_TRUE(AtCounter(job));
  Pick(K::Cake);
  EventHandler::RaiseOnFoodCheck();
  EventHandler::RaiseOnFoodCheck();  // the same touch again
  // A pick takes 1.05 s, so this pick and the serve after it both fall within the 2 s the first
  // customer stays.
  Pick(K::Coffee);                   // and a new pick and serve within the pause
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(customers_[0]->TriggerCount("Clap") + customers_[0]->TriggerCount("Sad"), 1) << "judged once";
  EXPECT_EQ(job->FoodOnTray(), std::vector<K>{K::Coffee}) << "the new pick is kept for the next customer";
  // This waits only because AwaitingServe is false during the pause. The Coffee still on the tray
  // then meets the second order, which is Coffee, and makes the second right serve.
  ASSERT_TRUE(AtCounter(job));
  EXPECT_EQ(job->MissionOrder(), 1) << "the next customer, not the one after";
  EXPECT_FLOAT_EQ(X(1), 0.f);
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(customers_[1]->TriggerCount("Clap"), 1) << "the item picked during the pause serves the next customer";
  EXPECT_EQ(picks.count(), 2);
}

TEST_F(JobTest, AnEmptyHandServesNothingAndTheLastListedCustomersArrivalFinishesEarly) {
  // No extra customers, so the second order's customer is also the last in line, unlike in the
  // other job tests.
  ChooseFood::JobLevelController* job = Job({{K::Cake}, {K::Coffee}}, 0);
  ASSERT_TRUE(AtCounter(job));
  EventHandler::RaiseOnFoodCheck();
  EXPECT_EQ(job->MissionOrder(), 0);
  EXPECT_TRUE(job->AwaitingServe());
  Pick(K::Coffee);  // wrong
  EventHandler::RaiseOnFoodCheck();
  ASSERT_TRUE(AtCounter(job));
  EXPECT_EQ(finished.count(), 1) << "with one customer per order, the last one's arrival ends the level";
  Pick(K::Cake);  // wrong again: the score says lose, but the level has ended
  EventHandler::RaiseOnFoodCheck();
  // Runs past the pause in which the score of 0 right out of 2 would otherwise fail the level.
  AdvanceGameTime(2.1f);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(failed.count(), 0) << "an ended level is not failed afterwards";
}

// --- the joystick character and the tables ---

class TablesTest : public FoodTest {};

TEST_F(TablesTest, WalkingIntoAFoodTableTakesFoodAndSwitchesTheWalkToCarrying) {
  Add<BoxCollider>(Make("Floor", nullptr, {0, -0.5f, 0}))->size = {40, 1, 40};
  auto* stick = Add<VariableJoystick>(Make("Joystick"));
  GameObject* player = Make("Player", nullptr, {0, 1, 0});
  Add<CapsuleCollider>(player);
  Add<Rigidbody>(player)->constraints = RigidbodyConstraints::FreezeRotation;
  Animator* walk = AnimatorOn(player);
  auto* character = Add<JoystickTypeController>(player);
  character->_speed = 250.f;
  character->_variableJoystick = stick;
  GameObject* tableObject = Make("CakeTable", nullptr, {0, 0.5f, 3});
  // A solid box and not a trigger: the player is stopped by it and keeps pressing, which lets the
  // test tell one long contact from many.
  Add<BoxCollider>(tableObject)->size = {4, 1, 1};
  auto* table = Add<ChooseFood::Table>(tableObject);
  table->_tableType = K::Cake;
  table->_onTableObject = Food(K::Cake);
  GameObject* lightObject = Make("Lighter", nullptr, {0, 0.5f, 1.5f});
  Add<BoxCollider>(lightObject)->isTrigger = true;
  auto* sprite = Add<SpriteRenderer>(lightObject);
  // An odd starting alpha shows that the highlight works from the sprite's own value: it rises by
  // 0.2 to 0.57 and returns to 0.37, not to some fixed dim level.
  sprite->SetAlpha(0.37f);
  Add<TableLighter>(lightObject);
  Heard<GameObject*, K> tables{EventHandler::onTable};
  Step(3);

  stick->SetAxes(0, 1);
  // Runs only until the first contact, so the checks below see the moment of taking food, with the
  // highlight still on its way up.
  ASSERT_TRUE(StepUntil([&] { return tables.count() > 0; }, 120));
  EXPECT_EQ(std::get<0>(tables.calls[0]), Food(K::Cake));
  EXPECT_EQ(std::get<1>(tables.calls[0]), K::Cake);
  EXPECT_TRUE(character->ObjectInHand());
  EXPECT_GT(sprite->alpha(), 0.37f) << "the highlight brightens under the player";
  Step(30);  // pressing on against the table is one contact
  EXPECT_EQ(tables.count(), 1);
  EXPECT_TRUE(walk->GetBool("Carry"));
  EXPECT_NEAR(sprite->alpha(), 0.57f, 1e-4f);

  // Walking off ends the contact, which is what makes the next touch count as a new one.
  stick->SetAxes(0, -1);
  Step(40);
  EXPECT_NEAR(sprite->alpha(), 0.37f, 1e-4f) << "and dims again once the player has left";
  stick->SetAxes(0, 1);
  ASSERT_TRUE(StepUntil([&] { return tables.count() > 1; }, 120)) << "a new contact takes food again";
  // The event for a serve empties the character's hand; here it carries no object, and the flag
  // must still be cleared.
  EventHandler::RaiseOnGirl(nullptr, K::Cake);
  EXPECT_FALSE(character->ObjectInHand());
}

TEST_F(TablesTest, TouchingTheServingTableAnnouncesAServe) {
  GameObject* serving = Make("ServingTable", nullptr, {0, 0.5f, 2});
  Add<BoxCollider>(serving)->isTrigger = true;
  Add<ChooseFood::GirlTable>(serving);
  GameObject* ball = Make("Body", nullptr, {0, 0.5f, -2});
  Add<CapsuleCollider>(ball);
  // Without gravity the body keeps its height, so it stays level with the table with no floor in
  // the scene.
  Add<Rigidbody>(ball)->useGravity = false;
  Heard<> serves{EventHandler::onFoodCheck};
  Step(2);
  // Put straight inside the trigger after two frames outside it. Five frames of staying there must
  // announce one serve, not one per frame.
  ball->transform().SetPosition({0, 0.5f, 2});
  Step(5);
  EXPECT_EQ(serves.count(), 1);
}

TEST_F(TablesTest, AFoodTableThatIsATriggerGivesItsFoodToo) {
  GameObject* counter = Make("CoffeeTable", nullptr, {0, 0.5f, 2});
  Add<BoxCollider>(counter)->isTrigger = true;
  auto* table = Add<ChooseFood::Table>(counter);
  table->_tableType = K::Coffee;
  table->_onTableObject = Food(K::Coffee);
  GameObject* body = Make("Body", nullptr, {0, 0.5f, -2});
  Add<CapsuleCollider>(body);
  Add<Rigidbody>(body)->useGravity = false;
  Heard<GameObject*, K> tables{EventHandler::onTable};
  Step(2);
  body->transform().SetPosition({0, 0.5f, 2});
  Step(5);
  ASSERT_EQ(tables.count(), 1);
  EXPECT_EQ(tables.calls[0], std::make_tuple(Food(K::Coffee), K::Coffee));
}

}  // namespace
