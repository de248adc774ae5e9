// The gates: when they fire, which side is chosen, what is saved and what the crosser shows.
#include <glm/geometric.hpp>

#include "RunnerTest.h"
#include "common/AnimalConfig.h"
#include "common/GateEventHandler.h"
#include "common/PickEventHandler.h"
#include "common/PlayerSaver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Haptics.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "runner/BabyPreview.h"
#include "runner/BaseTypeController.h"
#include "runner/DoubleGate.h"
#include "runner/Gate.h"
#include "runner/GateCrosser.h"
#include "runner/GateSettings.h"
#include "runner/GateWithNumber.h"
#include "runner/MathGate.h"
#include "runner/TripleGate.h"

namespace {

using namespace engine;
using runnertest::Heard;

// Puts gates on a track, moves a character or crowd leader by setting its position, and steps a
// frame so that the gates notice it. A gate that fires picks a side from x, raises its event and
// sinks the chosen panel over game time; depending on its kind it also saves a preference, changes
// the crowd or rewards an answer. A GateCrosser turns gate events into changes on a BabyPreview or
// a new crowd colour, and it takes up gates when enabled, so gates are made before it. Gates that
// have fired stay silent, which lets loops leave old ones in the scene.
class GateTest : public runnertest::RunnerTest {
 protected:
  // A character that stands wherever the test puts it.
  GameObject* Character(Vector3 at) {
    // Replaces the stored pointer without destroying the former character, so loops that call this
    // again destroy the old one themselves.
    character = Make("character", nullptr, at);
    Add<BaseTypeController>(character);
    return character;
  }
  void MoveCharacter(Vector3 to) { character->transform().SetPosition(to); }

  // A gate at z with two sinking panels, heard by `crossed`.
  Gate* MakeGate(float z, GATE_TYPE type) {
    // Both panels start at local y = 1, the height the sinking checks compare with. Each crossing
    // is added to the shared list, so a test that reuses the list clears it first.
    GameObject* go = Make("gate", nullptr, {0, 0, z});
    Gate* gate = Add<Gate>(go);
    gate->_gateType = type;
    gate->_leftSprite = Add<SpriteRenderer>(Make("left", &go->transform(), {-1.5f, 1, 0}));
    gate->_rightSprite = Add<SpriteRenderer>(Make("right", &go->transform(), {1.5f, 1, 0}));
    gate->OnCrossGate.Subscribe(this, &crossed, [this](GATE_TYPE t, GATE_SIDE s) { crossed.emplace_back(t, s); });
    return gate;
  }

  // A preview whose hair, eyes and skin each have two material slots.
  BabyPreview* MakePreview(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = Make(name, parent);
    BabyPreview* p = Add<BabyPreview>(go);
    // Two slots per renderer show which one gets replaced. Hair is set to use slot 1, while the
    // eye and skin checks look at slot 0.
    auto slots = [&](Renderer* r) {
      r->_materials = {NewMaterial("a"), NewMaterial("b")};
      return r;
    };
    GameObject* hair = Make("hair", &go->transform());
    // Hidden at first, so that a hair gate can be seen to switch it on.
    hair->SetActive(false);
    p->_hairRenderer = slots(Add<Renderer>(hair));
    p->_hairMatOrder = 1;
    p->_brownHair = NewMaterial("brownHair");
    p->_lightHair = NewMaterial("lightHair");
    p->_eyeRenderer = slots(Add<Renderer>(Make("eyes", &go->transform())));
    p->_blueEye = NewMaterial("blueEye");
    p->_brownEye = NewMaterial("brownEye");
    // The helper returns a plain Renderer pointer. The cast back is valid because the object
    // passed in was created as a SkinnedMeshRenderer.
    p->_skinRenderers = {
        static_cast<SkinnedMeshRenderer*>(slots(Add<SkinnedMeshRenderer>(Make("skin", &go->transform()))))};
    p->_lightMat = NewMaterial("lightSkin");
    p->_brownMat = NewMaterial("brownSkin");
    p->_onItemUpdateEffect = QuietEffect(&go->transform());
    return p;
  }
  static int ChangeEffects(BabyPreview* p) { return p->_onItemUpdateEffect->playCount(); }

  GameObject* character = nullptr;
  std::vector<std::pair<GATE_TYPE, GATE_SIDE>> crossed;
};

// A gate at z = 10 fires once the character's z is above 9. So 9.5 fires, and so does 12, which is
// already past it; exactly 9 does not, but 9.01 does.
TEST_F(GateTest, FiresOnceInTheFirstFrameTheCharacterIsLessThanOneUnitBeforeIt) {
  struct Case {
    float characterZ;
    bool firesAtOnce;
  } cases[] = {{9.5f, true}, {12.f, true}, {9.f, false}, {0.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.characterZ);
    crossed.clear();
    Character({0.5f, 0, c.characterZ});
    MakeGate(10.f, GATE_TYPE::Eyes);
    Step();
    EXPECT_EQ(crossed.size(), c.firesAtOnce ? 1u : 0u);
    // For the first two cases the gate has already fired, and the three frames here must not add a
    // second crossing.
    MoveCharacter({0.5f, 0, 9.01f});
    Step(3);
    EXPECT_EQ(crossed.size(), 1u) << "fires once, and a character just under a unit away passes";
    Object::DestroyImmediate(character);
  }
}

TEST_F(GateTest, TheSideIsLeftOnlyBelowZeroAndEachLooksGateSavesItsKey) {
  struct Case {
    GATE_TYPE type;
    const std::string* key;
  } cases[] = {{GATE_TYPE::Sex, &PlayerSaver::SEX},
               {GATE_TYPE::Eyes, &PlayerSaver::EYE_COLOR},
               {GATE_TYPE::Skin, &PlayerSaver::SKIN_COLOR},
               {GATE_TYPE::Hair, &PlayerSaver::HAIR_COLOR},
               {GATE_TYPE::PairHair, &PlayerSaver::PAIR_HAIR_COLOR},
               {GATE_TYPE::PairSkin, &PlayerSaver::PAIR_SKIN_COLOR},
               {GATE_TYPE::PairEyes, &PlayerSaver::PAIR_EYE_COLOR},
               {GATE_TYPE::PairSex, &PlayerSaver::PAIR_SEX}};
  Character({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.key);
    // Zero belongs to the right side, so the values on either side of the boundary are 0 and
    // -0.01.
    const float xs[] = {0.f, -0.01f, 2.f};
    const int want[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
      crossed.clear();
      MoveCharacter({xs[i], 0, 0});
      // Half a unit ahead of the character, so the new gate fires in the very next frame.
      MakeGate(0.5f, c.type);
      Step();
      ASSERT_EQ(crossed.size(), 1u);
      EXPECT_EQ(crossed[0].first, c.type);
      EXPECT_EQ(static_cast<int>(crossed[0].second), want[i]) << "x = " << xs[i];
      // The default of -1 keeps a key that was never written apart from a saved left side, which
      // is 0.
      EXPECT_EQ(PlayerPrefs::GetInt(*c.key, -1), want[i]);
    }
  }
}

TEST_F(GateTest, GatesWithoutAKeySaveNothing) {
  Character({1, 0, 0});
  for (GATE_TYPE type : {GATE_TYPE::Friends, GATE_TYPE::Count, GATE_TYPE::AnimalType, GATE_TYPE::AnimalColor,
                         GATE_TYPE::AnimalEyeColor, GATE_TYPE::AnimalSkinType})
    MakeGate(0.5f, type);
  Step();
  // All six gates do fire, so the missing keys below are not due to gates that stayed idle.
  EXPECT_EQ(crossed.size(), 6u);
  for (const std::string* key : {&PlayerSaver::SEX, &PlayerSaver::EYE_COLOR, &PlayerSaver::SKIN_COLOR,
                                 &PlayerSaver::HAIR_COLOR, &PlayerSaver::PAIR_HAIR_COLOR, &PlayerSaver::PAIR_SKIN_COLOR,
                                 &PlayerSaver::PAIR_EYE_COLOR, &PlayerSaver::PAIR_SEX, &AnimalConfig::ANIMAL_TYPE,
                                 &AnimalConfig::ANIMAL_EYE_COLOR, &AnimalConfig::ANIMAL_SKIN_COLOR})
    EXPECT_FALSE(PlayerPrefs::HasKey(*key)) << *key;
}

TEST_F(GateTest, TheChosenPanelSinksTheSettingsPicturesAreShownAndThePassingVibrates) {
  MakeVibration();
  Character({-1, 0, 0});
  Gate* gate = MakeGate(0.5f, GATE_TYPE::Skin);
  // The settings and pictures are owned by this test, and the gate is given plain pointers to
  // them.
  auto settings = std::make_unique<GateSettings>();
  auto leftPicture = std::make_unique<Sprite>(), rightPicture = std::make_unique<Sprite>();
  settings->LeftSprite = leftPicture.get();
  settings->RightSprite = rightPicture.get();
  settings->LeftGradientColor = Color::red();
  settings->RightGradientColor = Color::blue();
  gate->gateSettings = settings.get();
  gate->_leftGradient = Add<SpriteRenderer>(Make("leftGlow", &gate->transform()));
  gate->_rightGradient = Add<SpriteRenderer>(Make("rightGlow", &gate->transform()));
  // Light and medium pulses are added up, so the check asks for one pulse of either strength.
  const int pulses = Haptics::Count(HapticKind::Light) + Haptics::Count(HapticKind::Medium);
  Step();
  EXPECT_EQ(gate->_leftSprite->sprite().get(), leftPicture.get());
  EXPECT_EQ(gate->_rightSprite->sprite().get(), rightPicture.get());
  EXPECT_EQ(gate->_leftGradient->color(), Color::red());
  EXPECT_EQ(gate->_rightGradient->color(), Color::blue());
  EXPECT_EQ(Haptics::Count(HapticKind::Light) + Haptics::Count(HapticKind::Medium), pulses + 1);
  AdvanceGameTime(0.5f);
  // The panel travels from 1 to -1 in a second. Half way through it must not be near the bottom
  // yet, which rules out a jump.
  EXPECT_GT(gate->_leftSprite->transform().localPosition().y, -0.9f) << "it sinks over a second";
  AdvanceGameTime(0.55f);
  EXPECT_FLOAT_EQ(gate->_leftSprite->transform().localPosition().y, -1.f);
  EXPECT_FLOAT_EQ(gate->_rightSprite->transform().localPosition().y, 1.f);

  // Without sprites nothing is shown and nothing sinks.
  Gate* plain = MakeGate(0.5f, GATE_TYPE::Skin);
  // Set before the gate's first frame, as that is when pictures are put on the panels.
  plain->_useSprites = false;
  plain->gateSettings = settings.get();
  Step();
  AdvanceGameTime(1.05f);
  EXPECT_EQ(plain->_leftSprite->sprite().get(), nullptr);
  EXPECT_FLOAT_EQ(plain->_leftSprite->transform().localPosition().y, 1.f);
}

TEST_F(GateTest, AHairGateOnTheRightWritesOneAndShowsLightHairOnThePreview) {
  Character({0.5f, 0, 0});
  Gate* hairGate = MakeGate(5.f, GATE_TYPE::Hair);
  Gate* eyeGate = MakeGate(10.f, GATE_TYPE::Eyes);
  MakeGate(15.f, GATE_TYPE::Sex);
  BabyPreview* preview = MakePreview("preview", &character->transform());
  // Hidden beforehand, so that its being active later shows the crosser switched it on.
  preview->gameObject().SetActive(false);
  auto* crosser = Add<GateCrosser>(character);
  crosser->_characterToUpdate = {preview};
  // The crosser was enabled when added, with an empty candidate list. Switching it off and on
  // makes it start again with the list filled.
  crosser->SetEnabled(false);
  crosser->SetEnabled(true);  // a crosser enabled twice still answers each gate once
  EXPECT_TRUE(preview->gameObject().activeSelf()) << "the only candidate is shown";
  EXPECT_EQ(crosser->MainPreview(), preview);
  Step();

  MoveCharacter({0.5f, 0, 4.5f});
  Step();
  EXPECT_EQ(PlayerPrefs::GetInt("hair", -1), 1);
  EXPECT_TRUE(preview->_hairRenderer->gameObject().activeSelf());
  // The hair order of 1 selects the second material slot, and the right side selects light hair.
  EXPECT_EQ(preview->_hairRenderer->materials()[1].get(), preview->_lightHair.get());
  EXPECT_EQ(ChangeEffects(preview), 1);
  AdvanceGameTime(1.05f);
  EXPECT_NEAR(preview->transform().localPosition().x, -0.3f, 1e-4f) << "the preview slides aside";

  // Crossing to negative x makes this a left choice, while the hair gate behind has already fired
  // and adds no effect.
  MoveCharacter({-0.5f, 0, 9.5f});
  Step();
  EXPECT_EQ(hairGate->IsActivated() && eyeGate->IsActivated(), true);
  EXPECT_EQ(preview->_eyeRenderer->materials()[0].get(), preview->_blueEye.get()) << "left is -1: blue";
  EXPECT_EQ(ChangeEffects(preview), 2);

  MoveCharacter({0.5f, 0, 14.5f});
  Step();
  EXPECT_EQ(ChangeEffects(preview), 3) << "the sex gate updates the preview";
}

TEST_F(GateTest, APartnerSexGateChoosesThePreviewThatLaterGatesUpdate) {
  Character({0, 0, 0});
  MakeGate(3.f, GATE_TYPE::PairHair);
  MakeGate(6.f, GATE_TYPE::PairSex);
  MakeGate(9.f, GATE_TYPE::PairSkin);
  BabyPreview* woman = MakePreview("woman");
  BabyPreview* man = MakePreview("man");
  woman->gameObject().SetActive(false);
  man->gameObject().SetActive(false);
  auto* crosser = Add<GateCrosser>(character);
  // The saved side serves as the index into this list: left is 0, the woman, and right is 1, the
  // man.
  crosser->_characterToUpdate = {woman, man};
  crosser->_needToMovePreview = false;
  crosser->SetEnabled(false);
  crosser->SetEnabled(true);
  EXPECT_EQ(crosser->MainPreview(), nullptr) << "two candidates: none until the partner's sex is chosen";

  // Passes the hair gate at 3 while no preview has been chosen, so the crosser must cope with
  // having none.
  MoveCharacter({1, 0, 2.5f});
  Step();
  EXPECT_EQ(ChangeEffects(woman) + ChangeEffects(man), 0) << "no preview yet: the hair update is skipped";
  MoveCharacter({1, 0, 5.5f});
  Step();
  EXPECT_EQ(crosser->MainPreview(), man);
  EXPECT_TRUE(man->gameObject().activeSelf());
  EXPECT_FALSE(woman->gameObject().activeSelf());
  EXPECT_EQ(ChangeEffects(man), 1);
  // A left choice gives light skin, and it goes to the man chosen at the gate before.
  MoveCharacter({-1, 0, 8.5f});
  Step();
  EXPECT_EQ(man->_skinRenderers[0]->materials()[0].get(), man->_lightMat.get());
  AdvanceGameTime(1.05f);
  EXPECT_FLOAT_EQ(man->transform().localPosition().x, 0.f) << "this crosser leaves its preview in place";
}

TEST_F(GateTest, ACrosserOfTheNearestGateOnlyHearsThatOneTiesKeepingTheEarlier) {
  Character({1, 0, 0});
  // This gate is two units ahead and the next one two units behind, so both are equally near to
  // the character at z = 0.
  MakeGate(2.f, GATE_TYPE::Friends);
  Gate* tieA = MakeGate(-2.f, GATE_TYPE::Friends);  // as near as the first: the first stays
  (void)tieA;
  auto* crosser = Add<GateCrosser>(character);
  crosser->_allGatesInUse = false;
  crosser->SetEnabled(false);
  crosser->SetEnabled(true);
  // Had the tie gone to the later gate, the colour would turn red in this frame, because the
  // character stands on the right side.
  Step();  // the gate behind fires at once, unheard
  EXPECT_EQ(crosser->ColorType(), ColorType::Green);
  MoveCharacter({1, 0, 1.5f});
  Step();
  EXPECT_EQ(crosser->ColorType(), ColorType::Red);
}

TEST_F(GateTest, AFriendsGateSwitchesTheCrowdColour) {
  Character({1, 0, 0});
  MakeGate(2.f, GATE_TYPE::Friends);
  MakeGate(4.f, GATE_TYPE::Friends);
  auto* crosser = Add<GateCrosser>(character);
  EXPECT_EQ(crosser->ColorType(), ColorType::Green);
  // At 1.5 the character is past the firing point of the first gate, 1, but short of the second
  // one's, 3. Each gate can therefore be checked alone.
  MoveCharacter({1, 0, 1.5f});
  Step();
  EXPECT_EQ(crosser->ColorType(), ColorType::Red);
  MoveCharacter({-1, 0, 3.5f});
  Step();
  EXPECT_EQ(crosser->ColorType(), ColorType::Green);
}

// --- number gates ---

class NumberGateTest : public GateTest {
 protected:
  // Builds a Count gate with a text label on either side. Unlike MakeGate it does not subscribe
  // the shared list, so tests judge it by the crowd and the panels.
  GateWithNumber* NumberGate(float z, const std::string& left, const std::string& right) {
    GameObject* go = Make("numberGate", nullptr, {0, 0, z});
    auto* gate = Add<GateWithNumber>(go);
    gate->_gateType = GATE_TYPE::Count;
    gate->_leftSprite = Add<SpriteRenderer>(Make("left", &go->transform(), {-1.5f, 1, 0}));
    gate->_rightSprite = Add<SpriteRenderer>(Make("right", &go->transform(), {1.5f, 1, 0}));
    gate->_leftValue = Add<Text>(Make("leftValue", &go->transform()));
    gate->_rightValue = Add<Text>(Make("rightValue", &go->transform()));
    gate->_leftValue->SetText(left);
    gate->_rightValue->SetText(right);
    return gate;
  }
};

TEST_F(NumberGateTest, TheChosenLabelAddsOrRemovesFollowersOnACrowdOfFour) {
  struct Case {
    const char* label;
    int after;
    int leftBehind;
  } cases[] = {{"-3", 1, 3}, {"5", 9, 0}, {"0", 4, 0}, {"-10", 0, 4}, {" +2 ", 6, 0}, {"x2", 4, 0}, {"", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CrowdMaker* crowd = MakeCrowd({0.5f, 0, 0}, 4);
    ASSERT_EQ(crowd->Count(), 4);
    // Keeps hold of the original followers, because those taken out of the crowd can no longer be
    // found through it.
    std::vector<Ref<GameObject>> before = crowd->PlayersInCrowd();
    GateWithNumber* gate = NumberGate(0.5f, "+50", c.label);  // the left label must not be read
    Step();
    EXPECT_TRUE(gate->IsActivated());
    EXPECT_EQ(crowd->Count(), c.after);
    int behind = 0;
    // Counts followers that still exist and have no parent, so destroyed ones would not pass as
    // left behind.
    for (const Ref<GameObject>& f : before) behind += f && f->transform().parent() == nullptr;
    EXPECT_EQ(behind, c.leftBehind) << "lost followers stay on the track, detached";
    AdvanceGameTime(1.05f);
    EXPECT_FLOAT_EQ(gate->_rightSprite->transform().localPosition().y, -1.f) << "the panel sinks whatever the label";
    // The next case needs a fresh crowd of four with a single leader in the scene.
    Object::DestroyImmediate(leader);
  }
}

TEST_F(NumberGateTest, ACrowdOfOneKeepsItsFollowerAtANegativeGate) {
  CrowdMaker* crowd = MakeCrowd({0.5f, 0, 0}, 0);
  // A start count of one would make nobody, so the single follower is added afterwards. With
  // exactly one follower the gate takes none, whereas a crowd of four can drop to zero.
  crowd->UpdateCount(1);
  NumberGate(0.5f, "0", "-3");
  Step();
  EXPECT_EQ(crowd->Count(), 1);
}

TEST_F(NumberGateTest, OnlyCountGatesChangeTheCrowdAndTheCrowdNotTheCharacterIsWatched) {
  CrowdMaker* crowd = MakeCrowd({-0.5f, 0, 0}, 2);
  // At z = 100 this character is past both gates, so they would fire in the first frame if it were
  // the one watched.
  Character({1, 0, 100});  // a movement controller far beyond must not fire the gates
  GateWithNumber* other = NumberGate(5.f, "3", "3");
  other->_gateType = GATE_TYPE::Hair;
  GateWithNumber* count = NumberGate(10.f, "3", "-1");
  Step();
  EXPECT_FALSE(other->IsActivated());
  // One jump passes both gates, as 9.5 is above 4 and above 9. The left label gives 2 + 3 = 5; had
  // the Hair gate added as well, the count would be 8.
  leader->transform().SetPosition({-0.5f, 0, 9.5f});
  Step();
  EXPECT_TRUE(other->IsActivated() && count->IsActivated());
  EXPECT_EQ(crowd->Count(), 5) << "only the Count gate adds, from its left label";
  EXPECT_FALSE(PlayerPrefs::HasKey("hair"));
  EXPECT_TRUE(crossed.empty());
}

TEST(GateWithNumberLabel, ReadsAWholeNumberWithAnOptionalSignAndBlanksAround) {
  EXPECT_EQ(GateWithNumber::ParseCount("-3"), -3);
  EXPECT_EQ(GateWithNumber::ParseCount(" +5\n"), 5);
  EXPECT_EQ(GateWithNumber::ParseCount("0"), 0);
  // Rejected are a sign without digits, two signs, a blank between sign and digits, fractions and
  // stray letters. The last entry has digits only but exceeds the range of a 32-bit int. Failure
  // is an empty optional, which keeps it apart from a valid 0.
  for (const char* bad : {"", " ", "+", "-", "3.5", "5x", "x5", "+-2", "- 2", "99999999999"})
    EXPECT_FALSE(GateWithNumber::ParseCount(bad).has_value()) << bad;
}

// --- pet and answer gates ---

TEST_F(GateTest, TheThreeLaneGatePicksTheLaneAndSavesThePetKind) {
  struct Case {
    float x;
    // The outer lanes include their boundary: x <= -1 is lane 0, x >= 1 is lane 1, and what lies
    // between is lane 2. The saved kind is the lane plus one, so 0.99 gives lane 2 and kind 3.
    int lane, kind;
  } cases[] = {{-1.5f, 0, 1}, {0.f, 2, 3}, {1.5f, 1, 2}, {-1.f, 0, 1}, {1.f, 1, 2}, {0.99f, 2, 3}};
  Heard<int> lanes(GateEventHandler::onTripleGateCross);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // The listener outlives the loop, so calls from the previous position are dropped first.
    lanes.calls.clear();
    Character({c.x, 0, 0});
    GameObject* gate = Make("triple", nullptr, {0, 0, 0.5f});
    Add<TripleGate>(gate);
    Step(2);
    ASSERT_EQ(lanes.count(), 1);
    EXPECT_EQ(std::get<0>(lanes.calls[0]), c.lane);
    EXPECT_EQ(AnimalConfig::LoadAnimalType(), c.kind);
    // It is the component that goes; the object stays in the scene.
    EXPECT_EQ(gate->GetComponent<TripleGate>(), nullptr) << "the gate removes itself";
    Object::DestroyImmediate(character);
  }
}

TEST_F(GateTest, APetGateShowsThePanelSetOfTheChosenKindAndSinksItsSide) {
  Character({0, 0, 0});
  // With the parent at 0.5 and the panels at local 1, they start at world y = 1.5. The chosen one
  // ends at world -1, which is local -1.5.
  GameObject* go = Make("double", nullptr, {0, 0.5f, 10});  // raised: the panel sinks to a world height
  auto* gate = Add<DoubleGate>(go);
  gate->gateType = GateType::SkinType;
  gate->_needToUpdateSprites = true;
  for (int kind = 0; kind < 3; ++kind) {
    GameObject* set = Make("set" + std::to_string(kind), &go->transform());
    Make("left", &set->transform(), {-1.5f, 1, 0});
    Make("right", &set->transform(), {1.5f, 1, 0});
    set->SetActive(false);
    gate->_gateSprites.emplace_back(set);
  }
  // The gate listens for lane choices from the moment it is enabled, and only if sprite updates
  // are asked for. It was added before that flag was set, so it has to be enabled again.
  gate->SetEnabled(false);
  gate->SetEnabled(true);
  Heard<GateType, GateSide> sides(GateEventHandler::onGateCross);
  Step();
  // This overload reports a lane, not a side, so the listener for sides does not hear it. Lane 2
  // picks the third panel set.
  GateEventHandler::RaiseOnGateCross(2);
  EXPECT_EQ(gate->SpriteNumber(), 2);
  EXPECT_TRUE(gate->_gateSprites[2]->activeSelf());
  EXPECT_FALSE(gate->_gateSprites[0]->activeSelf());

  MoveCharacter({0.2f, 0, 9.2f});
  Step();
  ASSERT_EQ(sides.count(), 1);
  EXPECT_EQ(sides.calls[0], std::make_tuple(GateType::SkinType, GateSide::Right));
  Step(40);
  // Forty more frames beside the gate must not bring a second report.
  EXPECT_EQ(sides.count(), 1);
  EXPECT_FLOAT_EQ(go->transform().Find("set2/right")->position().y, -1.f) << "world y, in half a second";
  EXPECT_FLOAT_EQ(go->transform().Find("set2/left")->position().y, 1.5f);
  EXPECT_EQ(go->GetComponent<DoubleGate>(), nullptr);
}

TEST_F(GateTest, ATwoPanelPetGateSinksItsLeftPanelAndIgnoresLanesWhenNotAskedTo) {
  for (const auto& [x, side, sunk, kept] :
       {std::tuple{-0.5f, GateSide::Left, "left", "right"}, std::tuple{0.5f, GateSide::Right, "right", "left"}}) {
    SCOPED_TRACE(sunk);
    Character({x, 0, 0});
    GameObject* go = Make("double", nullptr, {0, 0, 0.5f});
    auto* gate = Add<DoubleGate>(go);
    // Without sprite updates the list holds the two panels themselves, left first, instead of one
    // set per kind.
    gate->_gateSprites = {Make("left", &go->transform(), {-1.5f, 1, 0}), Make("right", &go->transform(), {1.5f, 1, 0})};
    EXPECT_FALSE(GateEventHandler::onTripleGateCross.Contains(gate));
    Heard<GateType, GateSide> sides(GateEventHandler::onGateCross);
    Step(40);
    ASSERT_EQ(sides.count(), 1);
    // The gate type was left at its default, which is Eye.
    EXPECT_EQ(sides.calls[0], std::make_tuple(GateType::Eye, side));
    EXPECT_FLOAT_EQ(go->transform().Find(sunk)->position().y, -1.f);
    EXPECT_FLOAT_EQ(go->transform().Find(kept)->position().y, 1.f);
    Object::DestroyImmediate(character);
    Object::DestroyImmediate(go);
  }
}

TEST_F(GateTest, AMathGateRewardsOnlyTheRightAnswer) {
  MakeVibration();
  Heard<ObjectType, float> picks(PickEventHandler::onPickObject);
  for (float x : {-1.f, 1.f}) {
    SCOPED_TRACE(x);
    picks.calls.clear();
    Character({x, 0, 0});
    GameObject* go = Make("math", nullptr, {0, 0, 0.5f});
    auto* gate = Add<MathGate>(go);
    // In this gate "right" means correct: the correct answer is the one on the left, so x = -1
    // earns the reward and x = 1 does not.
    gate->_rightSide = GATE_SIDE::Left;
    gate->_texts = {Add<Text>(Make("a", &go->transform(), {-1, 2, 0})),
                    Add<Text>(Make("b", &go->transform(), {1, 2, 0}))};
    ParticleSystem* fx = QuietEffect(&go->transform());
    gate->_rightAnswerEffect = fx;
    // Read anew in each pass, since the pulse of the first pass stays in the total.
    const int pulses = Haptics::Total();
    Step();
    EXPECT_EQ(Haptics::Total(), pulses + 1) << "either answer pulses";
    const bool right = x < 0;
    EXPECT_EQ(fx->playCount(), right ? 1 : 0);
    // A wrong answer must raise no pick at all, not one with a smaller value.
    ASSERT_EQ(picks.count(), right ? 1 : 0);
    if (right) {
      EXPECT_EQ(picks.calls[0], std::make_tuple(ObjectType::Right, 0.25f));
    }
    AdvanceGameTime(0.5f);
    // The chosen text moves from 2 to -5, whether it was correct or not. After half a second it
    // must still be above -4.5, so it cannot have dropped at once.
    EXPECT_GT(gate->_texts[right ? 0 : 1]->transform().localPosition().y, -4.5f)
        << "the chosen answer sinks over a second";
    AdvanceGameTime(0.55f);
    EXPECT_FLOAT_EQ(gate->_texts[right ? 0 : 1]->transform().localPosition().y, -5.f);
    EXPECT_FLOAT_EQ(gate->_texts[right ? 1 : 0]->transform().localPosition().y, 2.f);
    Object::DestroyImmediate(character);
  }
}

}  // namespace
