/*
 * Checks the rendering side of the engine: material slots, blend shape weights, particle playback,
 * haptic pulses and the type registry. Tests build small object trees with Make and Add, act on
 * the components, and read the state back directly. Playback and pulse times depend on game time,
 * which moves through AdvanceGameTime, so durations are exact and need no real waiting. The last
 * test looks types up by name and clones one through the registry, without touching the concrete
 * class.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Haptics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {
using namespace engine;

class RenderTest : public testsupport::EngineTest {
 protected:
  // The caller must hold the returned pointer while a renderer refers to the material, since the
  // tests pass renderers only the raw address.
  std::unique_ptr<Material> MakeMaterial(const char* name) {
    auto m = std::make_unique<Material>();
    m->SetName(name);
    return m;
  }
};

TEST_F(RenderTest, MaterialsAreHandedOutAsACopyThatChangesNothingUntilWrittenBack) {
  auto skin = MakeMaterial("skin"), eyes = MakeMaterial("eyes"), dark = MakeMaterial("dark");
  auto* r = Add<MeshRenderer>(Make("body"));
  r->SetMaterials({skin.get(), eyes.get()});
  std::vector<Ref<Material>> list = r->materials();
  list[1] = dark.get();
  EXPECT_EQ(r->materials()[1], Ref<Material>(eyes.get())) << "the copy is not the renderer's list";
  // The whole list is replaced, so slot 0 keeps skin only because the copy still held it.
  r->SetMaterials(list);
  EXPECT_EQ(r->materials()[1], Ref<Material>(dark.get()));
  EXPECT_EQ(r->material(), Ref<Material>(skin.get()));

  auto* empty = Add<MeshRenderer>(Make("bare"));
  EXPECT_FALSE(empty->material());
  empty->SetMaterial(dark.get());
  EXPECT_EQ(empty->materialCount(), 1) << "slot 0 is made when there are no slots";
}

TEST_F(RenderTest, BlendShapeWeightsGrowOnWriteAndReadZeroOutOfRange) {
  auto* face = Add<SkinnedMeshRenderer>(Make("face"));
  face->_blendShapeNames = {"Blink", "Smile"};
  EXPECT_EQ(face->blendShapeCount(), 2);
  EXPECT_EQ(face->GetBlendShapeIndex("Smile"), 1);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 0.f);
  face->SetBlendShapeWeight(0, 80.f);
  // Index 3 lies past the two named shapes, so the list grows to four weights; the count then
  // follows the weights rather than the names.
  face->SetBlendShapeWeight(3, 25.f);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(0), 80.f);
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(3), 25.f);
  EXPECT_EQ(face->blendShapeCount(), 4);
  // Reading past the end gives 0 and does not grow the list, unlike writing.
  EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(9), 0.f);
  // A negative index cannot be reached by growing, so it is logged as an error and the four
  // weights stay.
  face->SetBlendShapeWeight(-1, 5.f);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_EQ(face->blendShapeCount(), 4);
}

TEST_F(RenderTest, AParticleEffectPlaysForItsDurationWithItsChildrenAndNotWhenInactive) {
  GameObject* root = Make("poof");
  GameObject* child = Make("sparks", &root->transform());
  GameObject* hidden = Make("smoke", &root->transform());
  hidden->SetActive(false);
  auto* main = Add<ParticleSystem>(root);
  auto* sparks = Add<ParticleSystem>(child);
  auto* smoke = Add<ParticleSystem>(hidden);
  for (ParticleSystem* p : {main, sparks, smoke}) {
    // Adding the component may already have started it by play on awake, so each is stopped alone,
    // without its children, before the duration is set.
    p->Stop(false);
    p->_duration = 0.5f;
  }
  main->Play();
  EXPECT_TRUE(main->isPlaying());
  EXPECT_TRUE(sparks->isPlaying()) << "children play with their parent";
  EXPECT_FALSE(smoke->isPlaying()) << "an inactive effect does not play";
  EXPECT_EQ(sparks->playCount(), 2) << "play on awake, then the parent's play";
  // 0.6 seconds is past the 0.5 second duration, so the effects that do not loop end by
  // themselves.
  AdvanceGameTime(0.6f);
  EXPECT_FALSE(main->isPlaying());
  main->_loop = true;
  // Passing false leaves the children out, which is why sparks is still stopped later on.
  main->Play(false);
  // Three seconds is six times the duration, so only looping can explain that main is still
  // playing.
  AdvanceGameTime(3.f);
  EXPECT_TRUE(main->isPlaying());
  EXPECT_FALSE(sparks->isPlaying());
  main->Stop();
  EXPECT_FALSE(main->isPlaying());
}

TEST_F(RenderTest, HapticPulsesAreRecordedByKindAndTimeForOneEngineRun) {
  AdvanceGameTime(0.5f);
  Haptics::Pulse(HapticKind::Light);
  Haptics::Pulse(HapticKind::Medium);
  Haptics::Pulse(HapticKind::Light);
  EXPECT_EQ(Haptics::Count(HapticKind::Light), 2);
  EXPECT_EQ(Haptics::Count(HapticKind::Heavy), 0);
  ASSERT_EQ(Haptics::pulses().size(), 3u);
  // No game time passes between the pulses, so the second one carries the current time.
  EXPECT_NEAR(Haptics::pulses()[1].time, Time::timeAsDouble(), 1e-9);
  EXPECT_STREQ(HapticKindName(Haptics::pulses()[1].kind), "medium");
  // A long run: every pulse counts, only the latest are kept.
  for (int i = 0; i < 3000; ++i) Haptics::Pulse(i % 3 ? HapticKind::Heavy : HapticKind::Selection);
  // i % 3 is non-zero for two of every three values, which gives 2000 Heavy and 1000 Selection
  // pulses out of 3000.
  EXPECT_EQ(Haptics::Count(HapticKind::Heavy), 2000);
  EXPECT_EQ(Haptics::Count(HapticKind::Light), 2);
  // The three pulses from before the loop are still counted: 3 + 3000.
  EXPECT_EQ(Haptics::Total(), 3003);
  EXPECT_GE(Haptics::pulses().size(), 256u);
  // The kept list is bounded while the totals are not, so a count must not be taken from its size.
  EXPECT_LE(Haptics::pulses().size(), 512u);
  // The last i is 2999, and 2999 % 3 is 2, so the final pulse is Heavy.
  EXPECT_EQ(Haptics::pulses().back().kind, HapticKind::Heavy) << "the newest pulse is last";
  Restart();
  EXPECT_TRUE(Haptics::pulses().empty()) << "a new run starts with no pulses";
  EXPECT_EQ(Haptics::Total(), 0);
}

TEST_F(RenderTest, EveryTypeIsRegisteredWithItsFieldsAndCopiesItsConfiguration) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  // Fields are looked up by these exact names, so renaming a member or its registration needs a
  // change here. SkinnedMeshRenderer and SpriteRenderer also list _materials, which shows that
  // inherited or shared fields must be found too.
  const Case cases[] = {
      {"Material", {"_color", "_texture"}},
      {"Sprite", {"_color", "_texture"}},
      {"AudioClip", {"_length"}},
      {"AnimatorController", {"_parameters", "_states"}},
      {"MeshRenderer", {"_materials", "_mesh"}},
      {"SkinnedMeshRenderer", {"_materials", "_blendShapeNames", "_blendShapeWeights"}},
      {"SpriteRenderer", {"_materials", "_sprite", "_color"}},
      {"Shape", {"_kind", "_size", "_color"}},
      {"ParticleSystem", {"_playOnAwake", "_duration", "_loop"}},
      {"Animator", {"_controller", "_speed", "_defaultState"}},
      {"AudioSource", {"_clip", "_volume", "_loop", "_mute", "_playOnAwake"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* info = TypeRegistry::Find(c.type);
    // Stops the test at a missing type, because the field loop below dereferences info.
    ASSERT_NE(info, nullptr) << c.type;
    for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << c.type << "." << f;
  }
  auto* shape = Add<Shape>(Make("crate"));
  shape->_kind = ShapeKind::Capsule;
  shape->_size = {1, 2, 1};
  // The clone comes back as an owned base Object, so the cast also proves that its dynamic type is
  // still Shape.
  std::unique_ptr<Object> copy = TypeRegistry::Find("Shape")->clone(*shape);
  auto* s = dynamic_cast<Shape*>(copy.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind(), ShapeKind::Capsule);
  EXPECT_EQ(s->size(), (Vector3{1, 2, 1}));
}

}  // namespace
