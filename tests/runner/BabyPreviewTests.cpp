// BabyPreview: the looks the gates put on the preview character and its finish pose.
#include <glm/geometric.hpp>

#include "EngineTest.h"
#include "common/AnimalConfig.h"
#include "common/GameEventHandler.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "runner/BabyPreview.h"

namespace {

using namespace engine;

// Builds previews and meshes out of named materials. The tests compare material pointers, not
// names or colours, to see which slot of which mesh was changed.
class BabyPreviewTest : public testsupport::EngineTest {
 protected:
  Material* Mat(const std::string& name) {
    mats_.push_back(std::make_unique<Material>());
    mats_.back()->SetName(name);
    return mats_.back().get();
  }
  SkinnedMeshRenderer* Mesh(GameObject* parent, int slots) {
    auto* r = Add<SkinnedMeshRenderer>(Make("mesh", &parent->transform()));
    // Every slot gets a material of its own, different from those of the preview, so a slot that
    // was left alone can never pass for a changed one.
    for (int i = 0; i < slots; ++i) r->_materials.emplace_back(Mat("base"));
    return r;
  }
  BabyPreview* Preview() {
    GameObject* go = Make("preview");
    auto* p = Add<BabyPreview>(go);
    p->_lightMat = Mat("light");
    p->_brownMat = Mat("brown");
    return p;
  }
  // Owns the materials. Holding them by unique_ptr keeps the pointers returned by Mat valid when
  // the vector grows.
  std::vector<std::unique_ptr<Material>> mats_;
};

TEST_F(BabyPreviewTest, APartnerModelTakesItsSkinInExactlyThreeFixedSlots) {
  BabyPreview* p = Preview();
  p->_isBoyFriend = true;
  // Set to show that a partner model ignores it: slot 2 stays unchanged in both meshes below.
  p->_skinMatOrder = 2;
  SkinnedMeshRenderer* body = Mesh(&p->gameObject(), 3);
  SkinnedMeshRenderer* head = Mesh(&p->gameObject(), 3);
  p->_skinRenderers = {body, head};
  p->UpdateSkinColor(-1);
  auto is = [&](SkinnedMeshRenderer* r, int slot, Material* m) {
    return r->materials()[static_cast<std::size_t>(slot)].get() == m;
  };
  int changed = 0;
  for (SkinnedMeshRenderer* r : {body, head})
    for (int slot = 0; slot < 3; ++slot) changed += is(r, slot, p->_lightMat.get());
  // The count covers all six slots and the next line names three of them, so together they rule
  // out a change anywhere else.
  EXPECT_EQ(changed, 3);
  EXPECT_TRUE(is(body, 0, p->_lightMat.get()) && is(body, 1, p->_lightMat.get()) && is(head, 1, p->_lightMat.get()));

  // Any other model: the configured slot of every skin mesh; right (+1) is brown.
  BabyPreview* baby = Preview();
  baby->_skinMatOrder = 2;
  SkinnedMeshRenderer* a = Mesh(&baby->gameObject(), 3);
  SkinnedMeshRenderer* b = Mesh(&baby->gameObject(), 3);
  baby->_skinRenderers = {a, b};
  baby->UpdateSkinColor(1);
  EXPECT_TRUE(is(a, 2, baby->_brownMat.get()) && is(b, 2, baby->_brownMat.get()));
  // Only the configured slot is replaced; the others keep their base material.
  EXPECT_FALSE(is(a, 0, baby->_brownMat.get()));
}

TEST_F(BabyPreviewTest, EyeGatesSwapTheEyesAndKeepOneBlinkPerMesh) {
  BabyPreview* p = Preview();
  p->_eyeRenderer = Mesh(&p->gameObject(), 2);
  p->_eyeMatOrder = 1;
  p->_blueEye = Mat("blue");
  p->_brownEye = Mat("brown");
  SkinnedMeshRenderer* lids = Mesh(&p->gameObject(), 1);
  p->_eyeBlend = {lids};
  p->UpdateEyeColor(-1);
  EXPECT_EQ(p->_eyeRenderer->materials()[1].get(), p->_blueEye.get());
  p->UpdateEyeColor(1);
  EXPECT_EQ(p->_eyeRenderer->materials()[1].get(), p->_brownEye.get());
  // KillTweensOf returns how many tweens it stopped, so the count is also the end of the blink.
  // The next gate starts a new one, and the times below are measured from there.
  EXPECT_EQ(tween::KillTweensOf(*lids), 1) << "a second eye gate restarts the blink, it does not add one";
  p->UpdateEyeColor(1);
  AdvanceGameTime(1.f);
  // One leg of the blink takes 1 s from 0 to 80, and the second leg goes back to 0.
  EXPECT_NEAR(lids->GetBlendShapeWeight(0), 80.f, 1e-3f);
  AdvanceGameTime(1.f);
  EXPECT_NEAR(lids->GetBlendShapeWeight(0), 0.f, 1e-3f) << "there and back, for ever";
}

TEST_F(BabyPreviewTest, HairShowsAndTakesBrownOnTheLeftWithTheBrowsAndAnEffect) {
  BabyPreview* p = Preview();
  GameObject* hair = Make("hair", &p->transform());
  // Hidden at first, so that being active later can only come from UpdateHairColor.
  hair->SetActive(false);
  auto* hairR = Add<Renderer>(hair);
  hairR->_materials = {Mat("x"), Mat("y")};
  p->_hairRenderer = hairR;
  p->_hairMatOrder = 1;
  p->_brownHair = Mat("brownHair");
  p->_lightHair = Mat("lightHair");
  GameObject* fxGo = Make("fx", &p->transform());
  // The particle system is added while its object is inactive, so _playOnAwake is already off when
  // the object comes on. playCount then holds the plays started by the preview alone.
  fxGo->SetActive(false);
  auto* fx = Add<ParticleSystem>(fxGo);
  fx->_playOnAwake = false;
  fxGo->SetActive(true);
  p->_onItemUpdateEffect = fx;
  // For hair, left (-1) is brown, the reverse of skin and eyes, where brown is on the right. No
  // brow renderer is set yet, and the call has to manage without one.
  p->UpdateHairColor(-1);
  EXPECT_TRUE(hair->activeSelf());
  EXPECT_EQ(hairR->materials()[1].get(), p->_brownHair.get());
  EXPECT_EQ(fx->playCount(), 1);
  auto* brow = Add<Renderer>(Make("brow", &p->transform()));
  brow->_materials = {Mat("b0")};
  p->_browRenderer = brow;
  p->UpdateHairColor(1);
  // The brows have a single material and take the hair colour in slot 0; _hairMatOrder, which is 1
  // here, applies to the hair alone.
  EXPECT_EQ(brow->materials()[0].get(), p->_lightHair.get());
  EXPECT_EQ(hairR->materials()[1].get(), p->_lightHair.get());
  p->UpdateSex();
  p->UpdateSkinColor(1);
  // Two hair gates and one sex gate make 3.
  EXPECT_EQ(fx->playCount(), 3) << "sex plays the effect; skin does not";

  // A slot the renderer does not have is a scene fault: nothing changes and the log says where.
  p->_hairMatOrder = 5;
  p->UpdateHairColor(-1);
  // The renderer has two materials; the list must not be extended to reach slot 5.
  EXPECT_EQ(hairR->materialCount(), 2);
  EXPECT_TRUE(log().Contains("no material slot 5"));
}

TEST_F(BabyPreviewTest, AtTheWinThePreviewStandsAtItsFinishPlaceAndGrows) {
  GameObject* holder = Make("holder", nullptr, {3, 0, 0});
  BabyPreview* p = Preview();
  // With false the local pose is kept, so the preview moves along to the holder at x 3. The world
  // position checked after the win then shows that this offset is gone.
  p->transform().SetParent(&holder->transform(), false);
  auto controller = std::make_unique<AnimatorController>();
  controller->_parameters = {{"Win", AnimatorControllerParameterType::Trigger}};
  auto* animator = Add<Animator>(&p->gameObject());
  animator->_controller = controller.get();
  p->_babyFinishPos = &Make("spot", nullptr, {0, 1, 20})->transform();
  p->_targetFinishScale = 4.f;
  // One frame lets the new components start before the event is raised.
  Step();
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_EQ(p->transform().parent(), nullptr);
  EXPECT_EQ(p->transform().position(), Vector3(0, 1, 20));
  // No frame has passed since the event: leaving the parent, moving, turning round and shrinking
  // to nothing all happen inside the call.
  EXPECT_EQ(p->transform().localScale(), Vec3::zero);
  EXPECT_NEAR(p->transform().eulerAngles().y, 180.f, 1e-3f);
  AdvanceGameTime(0.95f);
  EXPECT_EQ(p->transform().localScale(), Vec3::zero) << "it waits a second";
  AdvanceGameTime(0.23f);  // a third of the growth: a bounce is near full size already
  // 1.18 s after the event, about 0.18 s into the growth. Even growth would be near 1.4 of 4 here,
  // so 3.2 tells a bounce from a straight line.
  EXPECT_GT(p->transform().localScale().x, 3.2f);
  AdvanceGameTime(0.27f);
  // At 1.45 s the growth is still running and at 1.55 s it is over, so the trigger has to wait for
  // full size and then fire once.
  EXPECT_EQ(animator->TriggerCount("Win"), 0);
  AdvanceGameTime(0.1f);
  EXPECT_NEAR(p->transform().localScale().x, 4.f, 1e-4f);
  EXPECT_EQ(animator->TriggerCount("Win"), 1);
}

TEST_F(BabyPreviewTest, ThePetKeysDefaultToNoPet) {
  // Read before anything is saved, so 0 is the default and not a stored value.
  EXPECT_EQ(AnimalConfig::LoadAnimalType(), 0);
  // Three different numbers, so that two settings sharing one key would show up as a wrong value.
  AnimalConfig::SaveAnimalType(3);
  AnimalConfig::SaveAnimalEyeColor(2);
  AnimalConfig::SaveAnimalSkinColor(1);
  EXPECT_EQ(AnimalConfig::LoadAnimalType(), 3);
  EXPECT_EQ(AnimalConfig::LoadAnimalEyeColor(), 2);
  EXPECT_EQ(AnimalConfig::LoadAnimalSkinColor(), 1);
}

}  // namespace
