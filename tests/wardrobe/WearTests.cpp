// The worn accessory and the clothes level: what the character wears as the shop's items are
// selected and as the clothes level's pick-ups push the style up and down, and what later scenes
// put on again.
#include <gmock/gmock.h>

#include <glm/geometric.hpp>

#include "WardrobeTest.h"
#include "common/EffectsContainer.h"
#include "common/GameEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/ShopEventHandler.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "wardrobe/PlayerShopWear.h"
#include "wardrobe/SetWear.h"
#include "wardrobe/WearLoader.h"
#include "wardrobe/WearUpdater.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using wardrobetest::WardrobeTest;

// Builds a model whose accessories and base hair are plain child objects, so a test can read what
// is worn from their active flags. Tests either raise shop events on a model that is already
// awake, or write "wear_on" first and then build the model, since the saved accessory is put on as
// the model wakes.
class ShopWearTest : public WardrobeTest {
 protected:
  // A model with base hair and the nine accessories, all hidden but the hair.
  PlayerShopWear* Model(bool findHair = false) {
    // The model stays hidden until every field is set, because activating it at the end is what
    // makes PlayerShopWear read its fields and the saved value.
    model = Hidden("Model");
    GameObject* body = Make("Body", &model->transform());
    hair = Make("Hair_Base", &body->transform());
    // A test may build several models in a row, and Worn() indexes from 0, so the previous model's
    // items have to go first.
    items.clear();
    for (int i = 1; i <= 9; ++i) {
      items.push_back(Make("Item" + std::to_string(i), &body->transform()));
      items.back()->SetActive(false);
    }
    // Neither is the base hair: one is hidden, the other is no hair.
    Make("Hair_Spare", &body->transform())->SetActive(false);
    Make("Eyes", &body->transform());
    auto* wear = Add<PlayerShopWear>(model);
    // With findHair the hair field is left unset, so the component has to find Hair_Base itself
    // among decoys. Otherwise the field is filled here and no search is asked for.
    wear->_needToSetBaseHair = findHair;
    if (!findHair) wear->_emptyItem = hair;
    // The order matters: items[n - 1] has to be the accessory whose ItemType value is n, as the
    // tests compare Worn() directly with that value. The crown, for example, is items[4] and type
    // 5.
    wear->_helicopterCap = items[0];
    wear->_hatCowboy = items[1];
    wear->_starGlasses = items[2];
    wear->_catEars = items[3];
    wear->_crown = items[4];
    wear->_focusHat = items[5];
    wear->_heartGlass = items[6];
    wear->_devilHat = items[7];
    wear->_ring = items[8];
    model->SetActive(true);
    return wear;
  }
  // The accessory shown (0 for none, -1 for several) and whether the hair shows.
  int Worn() const {
    int worn = 0;
    // A second active item turns the result into -1, and as -1 is itself non-zero, further ones
    // keep it there. Items 2 and 5 together give 2, then -1.
    for (int i = 0; i < 9; ++i)
      if (items[static_cast<std::size_t>(i)]->activeSelf()) worn = worn ? -1 : i + 1;
    return worn;
  }
  // These point at the model built last; each call of Model() replaces them.
  GameObject* model = nullptr;
  GameObject* hair = nullptr;
  std::vector<GameObject*> items;
};

TEST_F(ShopWearTest, EverySelectionShowsOneAccessoryAndOnlyHatsHideTheHair) {
  Model();
  // Type 0 is the empty selection: no accessory, hair shown, and 0 saved. Types 1, 2 and 6 are the
  // helicopter cap, the cowboy hat and the focus hat, the ones that take the place of the hair.
  for (int t = 0; t <= 9; ++t) {
    ShopEventHandler::RaiseOnSelect(static_cast<ItemType>(t));
    EXPECT_EQ(Worn(), t) << "item " << t;
    const bool hat = t == 1 || t == 2 || t == 6;
    EXPECT_EQ(hair->activeSelf(), !hat) << "item " << t;
    EXPECT_EQ(PlayerPrefs::GetInt("wear_on"), t);
  }
  ShopEventHandler::RaiseOnSelect(ItemType::DevilHat);
  EXPECT_TRUE(hair->activeSelf()) << "the devil hat is worn over the hair";
  ShopEventHandler::RaiseOnSelect(ItemType::FocusHat);
  EXPECT_FALSE(hair->activeSelf()) << "the focus hat replaces it";
  // 10 is one past the last accessory, so both the worn item and the saved value must stay at the
  // 6 set just before.
  ShopEventHandler::RaiseOnSelect(static_cast<ItemType>(10));
  EXPECT_EQ(Worn(), 6) << "no such item: nothing changes";
  EXPECT_EQ(PlayerPrefs::GetInt("wear_on"), 6);
}

TEST_F(ShopWearTest, TheSavedAccessoryIsPutOnWhenTheModelComesOnTheStage) {
  struct Case {
    int saved;
    bool findHair, hat;
  } cases[] = {{2, true, true},   {6, true, true},  {1, false, true},
               {5, false, false}, {8, true, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    // Saved before the model is built, because the value is read while the model wakes.
    PlayerPrefs::SetInt("wear_on", c.saved);
    PlayerShopWear* wear = Model(c.findHair);
    EXPECT_EQ(Worn(), c.saved);
    EXPECT_EQ(hair->activeSelf(), !c.hat);
    EXPECT_EQ(wear->HasHat(), c.hat);
    EXPECT_EQ(wear->_emptyItem.get(), hair) << "found by name among the active children of the model's first child";
  }
}

TEST_F(ShopWearTest, ASavedAccessoryThatIsNoItemIsLoggedAndLeavesTheModelAsItIs) {
  // The bad value is dropped at waking with one log entry that names both key and value; the model
  // then looks as if nothing had been saved.
  PlayerPrefs::SetInt("wear_on", 12);
  PlayerShopWear* wear = Model();
  EXPECT_EQ(Worn(), 0);
  EXPECT_TRUE(hair->activeSelf());
  EXPECT_FALSE(wear->HasHat());
  EXPECT_EQ(log().Count("\"wear_on\" holds 12, which is no accessory"), 1);
}

TEST_F(ShopWearTest, AChestItemIsSelectedAndWornModelsStopListeningWhenHidden) {
  Model();
  ShopEventHandler::RaiseOnOpenNewItem(ItemType::Crown);
  EXPECT_EQ(Worn(), 5);
  EXPECT_TRUE(log().Contains("New item from chest"));
  // Worn() reads each item's own flag, which hiding the parent leaves alone. It therefore still
  // reports the crown, and would report 9 if the hidden model had reacted to the ring.
  model->SetActive(false);
  ShopEventHandler::RaiseOnSelect(ItemType::Ring);
  EXPECT_EQ(Worn(), 5);
}

// Drives the style value through pick events and reads the result as a three-letter outfit, one
// letter per slot in the order bottoms, hair, top. Level() has to run before Outfit() or any use
// of the updater, as it fills the pointers they rely on.
class WearUpdaterTest : public WardrobeTest {
 protected:
  // The clothes level's character: three base, three positive and (optionally) three negative pieces
  // under one wear parent, effects 0 and 1 in the scene's list.
  WearUpdater* Level(bool negatives = true) {
    GameObject* effects = Make("Effects");
    auto* container = Add<Effects::EffectsContainer>(effects);
    for (int i = 0; i < 2; ++i) {
      auto* fx = Add<engine::ParticleSystem>(Make("Fx" + std::to_string(i), &effects->transform()));
      fx->Stop();  // it played as it woke
      fxs[static_cast<std::size_t>(i)] = fx;
      // The position in the list decides the use: the tests expect effect 0 for Right picks and
      // effect 1 for Wrong ones.
      container->_effects.emplace_back(fx);
    }
    character = Hidden("Character");
    GameObject* wearParent = Make("Wear", &character->transform());
    // Pieces become children of the wear parent in the order they are made. The finish saves child
    // indexes, so changing the order of the loops below changes the expected "wear" string.
    auto piece = [&](const std::string& name, bool shown) {
      GameObject* go = Make(name, &wearParent->transform());
      go->SetActive(shown);
      return go;
    };
    updater = Add<WearUpdater>(character);
    const char* slots[] = {"Down", "Hair", "Top"};
    for (int i = 0; i < 3; ++i)
      updater->_baseObjects[static_cast<std::size_t>(i)] = piece(std::string("Base") + slots[i], true);
    for (int i = 0; i < 3; ++i)
      updater->_positiveObjects[static_cast<std::size_t>(i)] = piece(std::string("Good") + slots[i], false);
    // Without negatives the list stays empty rather than holding null entries, which is why
    // Outfit() checks its size before indexing.
    if (negatives)
      for (int i = 0; i < 3; ++i) updater->_negativeObjects.emplace_back(piece(std::string("Bad") + slots[i], false));
    updater->_wearParent = &wearParent->transform();
    finishPivot = Make("FinishPivot", nullptr, {2, 0, 30});
    updater->_finishPivot = &finishPivot->transform();
    using P = engine::AnimatorControllerParameterType;
    animatorController._parameters = {{"Run", P::Bool}, {"Pose", P::Trigger}};
    animator = Add<engine::Animator>(character);
    animator->_controller = &animatorController;
    character->SetActive(true);
    Step();
    return updater;
  }
  // What each slot wears: "b" base, "+" positive, "-" negative, "?" anything else.
  std::string Outfit() const {
    std::string out;
    for (std::size_t i = 0; i < 3; ++i) {
      const bool b = updater->_baseObjects[i]->activeSelf();
      const bool p = updater->_positiveObjects[i]->activeSelf();
      const bool n = i < updater->_negativeObjects.size() && updater->_negativeObjects[i]->activeSelf();
      // Exactly one variant must be shown to earn its letter; a slot with none, or with two at
      // once, gives "?" and fails the comparison.
      out += (b && !p && !n) ? 'b' : (p && !b && !n) ? '+' : (n && !b && !p) ? '-' : '?';
    }
    return out;
  }
  // One unit of k moves the slider value by 2, so 15 is a step of 30 and 50 a step of 100.
  static void Pick(ObjectType type, int k) { PickEventHandler::RaiseOnPickObject(type, static_cast<float>(k) / 200.f); }

  WearUpdater* updater = nullptr;
  GameObject* character = nullptr;
  GameObject* finishPivot = nullptr;
  // The animator is given the address of this controller, so it belongs to the fixture and not to
  // Level().
  engine::AnimatorController animatorController;
  engine::Animator* animator = nullptr;
  std::array<engine::ParticleSystem*, 2> fxs{};
};

TEST_F(WearUpdaterTest, StepsOfThirtyChangeOnePieceAtATimeEachWay) {
  Level();
  // The rows build on each other, each adding one pick to the value left by the row before. A slot
  // changes strictly beyond its threshold of 30, 60 or 90: at 60 the first slot is positive, but
  // the second waits until the value exceeds 60.
  struct Step {
    ObjectType type;
    int value;
    const char* outfit;
  } steps[] = {
      {ObjectType::Right, 30, "bbb"},  {ObjectType::Right, 60, "+bb"},  {ObjectType::Right, 90, "++b"},
      {ObjectType::Right, 120, "+++"}, {ObjectType::Wrong, 90, "++b"},  {ObjectType::Wrong, 60, "+bb"},
      {ObjectType::Wrong, 30, "bbb"},  {ObjectType::Wrong, 0, "bbb"},   {ObjectType::Wrong, -30, "bbb"},
      {ObjectType::Wrong, -60, "-bb"}, {ObjectType::Wrong, -90, "--b"}, {ObjectType::Wrong, -120, "---"},
      {ObjectType::Right, -90, "--b"}, {ObjectType::Right, -60, "-bb"}, {ObjectType::Right, -30, "bbb"},
      {ObjectType::Right, 0, "bbb"},
  };
  for (const Step& s : steps) {
    Pick(s.type, 15);
    EXPECT_EQ(updater->SliderValue(), s.value);
    EXPECT_EQ(Outfit(), s.outfit) << "at " << s.value;
  }
}

TEST_F(WearUpdaterTest, ABigPickDressesEverySlotOfItsBand) {
  Level();
  // 100 lies beyond all three thresholds, so one pick must dress three slots. The next one crosses
  // zero and has to take off the positives as well as put on a negative.
  Pick(ObjectType::Right, 50);  // 0 -> 100
  EXPECT_EQ(Outfit(), "+++");
  Pick(ObjectType::Wrong, 80);  // 100 -> -60
  EXPECT_EQ(Outfit(), "-bb");
  Pick(ObjectType::Right, 30);  // -60 -> 0
  EXPECT_EQ(Outfit(), "bbb");
}

TEST_F(WearUpdaterTest, SmallStepsPlayTheirEffectJustPastEachThreshold) {
  Level();
  std::vector<int> rightFx, wrongFx;
  for (int i = 0; i < 50; ++i) {  // 0 -> 100 by 2
    Pick(ObjectType::Right, 1);
    if (fxs[0]->isPlaying()) rightFx.push_back(updater->SliderValue());
    // Stopped after each pick, so that isPlaying() tells whether this very pick started the effect
    // and not an earlier one.
    fxs[0]->Stop();
  }
  // Rising values play at a remainder of 2 when divided by 30: 32 % 30 = 2. Falling ones play at
  // 28, as in 88 % 30. Below zero the remainder is negative, so -28 plays on the way down and -92
  // (remainder -2) on the way up.
  EXPECT_THAT(rightFx, ::testing::ElementsAre(2, 32, 62, 92));
  for (int i = 0; i < 100; ++i) {  // 100 -> -100 by 2
    Pick(ObjectType::Wrong, 1);
    if (fxs[1]->isPlaying()) wrongFx.push_back(updater->SliderValue());
    fxs[1]->Stop();
  }
  EXPECT_THAT(wrongFx, ::testing::ElementsAre(88, 58, 28, -28, -58, -88));
  rightFx.clear();
  for (int i = 0; i < 50; ++i) {  // -100 -> 0 by 2: the remainder keeps the sign of the value
    Pick(ObjectType::Right, 1);
    if (fxs[0]->isPlaying()) rightFx.push_back(updater->SliderValue());
    fxs[0]->Stop();
  }
  EXPECT_THAT(rightFx, ::testing::ElementsAre(-92, -62, -32, -2));
  EXPECT_EQ(fxs[0]->transform().position(), character->transform().position() + engine::Vector3(0, 1, 0));
}

TEST_F(WearUpdaterTest, ALevelWithoutNegativesKeepsTheBaseBelowZero) {
  Level(/*negatives=*/false);
  for (int i = 0; i < 4; ++i) {  // down to -120
    Pick(ObjectType::Wrong, 15);
    EXPECT_EQ(Outfit(), "bbb") << updater->SliderValue();
  }
  for (int i = 0; i < 3; ++i) Pick(ObjectType::Right, 15);  // up to -30
  EXPECT_EQ(Outfit(), "bbb");
  // 45 is worth 90, which takes the value from -30 straight to 60.
  Pick(ObjectType::Right, 45);  // to 60
  EXPECT_EQ(Outfit(), "+bb");
}

TEST_F(WearUpdaterTest, AHatStopsDrawingEveryHairPiece) {
  // Must be saved before the object wakes. No accessory objects are assigned here; the saved hat
  // alone has to be enough to hide the hair.
  PlayerPrefs::SetInt("wear_on", static_cast<int>(ItemType::HatCowboy));
  GameObject* go = Hidden("Character");
  auto* wear = Add<PlayerShopWear>(go);
  (void)wear;
  auto* u = Add<WearUpdater>(go);
  std::vector<engine::MeshRenderer*> rends;
  for (int slot = 0; slot < 3; ++slot) {
    for (int variant = 0; variant < 3; ++variant) {
      engine::MeshRenderer* r = Rend("Piece", 1, &go->transform());
      // Stored slot by slot, so slot * 3 + variant finds a piece again below; slot 1 is the hair.
      rends.push_back(r);
      if (variant == 0) u->_baseObjects[static_cast<std::size_t>(slot)] = &r->gameObject();
      if (variant == 1) u->_positiveObjects[static_cast<std::size_t>(slot)] = &r->gameObject();
      if (variant == 2) u->_negativeObjects.emplace_back(&r->gameObject());
    }
  }
  go->SetActive(true);
  Step();
  for (int slot = 0; slot < 3; ++slot)
    for (int variant = 0; variant < 3; ++variant)
      EXPECT_EQ(rends[static_cast<std::size_t>(slot * 3 + variant)]->enabled(), slot != 1) << slot << "/" << variant;
}

TEST_F(WearUpdaterTest, TheFinishSavesTheWornPiecesAndLaterScenesWearExactlyThose) {
  Level();
  Pick(ObjectType::Right, 30);  // 60: positive bottoms
  animator->SetBool("Run", true);
  updater->RaiseFinishLevel();
  // Children of the wear parent: base 0..2, positive 3..5, negative 6..8.
  EXPECT_EQ(PlayerPrefs::GetString("wear"), "1,2,3");
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_EQ(animator->TriggerCount("Pose"), 1);
  // The pivot is at height 0, so being above 0.5 halfway through shows an arc. The second advance
  // brings the total to 1.05 s, just past the end of the jump.
  AdvanceGameTime(0.5f);
  EXPECT_GT(character->transform().position().y, 0.5f) << "a jump, not a walk";
  AdvanceGameTime(0.55f);
  EXPECT_LT(glm::length(character->transform().position() - finishPivot->transform().position()), 1e-4f)
      << "onto the finish in 1 s";

  PlayerPrefs::SetString("wear", "0,3,5");
  // The second run shows that loading leaves the saved list in place for later scenes.
  for (int run = 0; run < 2; ++run) {
    GameObject* parent = Hidden("Clothes");
    std::vector<GameObject*> children;
    for (int i = 0; i < 7; ++i) {
      children.push_back(Make("Piece" + std::to_string(i), &parent->transform()));
      // Even children start shown, so the loader must both show 3 and 5 and hide 2, 4 and 6 to
      // reach the expected pattern.
      children.back()->SetActive(i % 2 == 0);
    }
    Add<WearLoader>(parent);
    parent->SetActive(true);
    std::string shown;
    for (GameObject* c : children) shown += c->activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, "1001010");
  }
}

TEST_F(WardrobeTest, SetWearFillsTheBasePiecesByName) {
  GameObject* root = Hidden("Model");
  auto* u = Add<WearUpdater>(Make("Updater"));
  // "Down" and "Top" each match two active children, which tests that the later one wins.
  // Hair_Long comes after Hair_Top but is inactive, so it must not replace it.
  const std::pair<const char*, bool> children[] = {
      {"Shirt_Top", true}, {"Jeans_Down", true}, {"Hair_Top", true}, {"Hair_Long", false}, {"Shoes_Down", true}};
  std::vector<GameObject*> made;
  for (const auto& [name, active] : children) {
    made.push_back(Make(name, &root->transform()));
    made.back()->SetActive(active);
  }
  // The updater is assigned while the root is still hidden, so SetWear has its target when it
  // wakes.
  Add<SetWear>(root)->wearUpdater = u;
  root->SetActive(true);
  Step();
  EXPECT_EQ(u->BaseObjects()[0].get(), made[4]) << "the last active Down";
  EXPECT_EQ(u->BaseObjects()[1].get(), made[2]) << "inactive children do not count";
  EXPECT_EQ(u->BaseObjects()[2].get(), made[2]) << "one child may match two words";
}

}  // namespace
