// Loading scenes, prefabs and assets: every field type, references, prefab instances, Instantiate of a
// template, and what the engine sees of a load that fails.
#include <gtest/gtest.h>

#include "ContentTestFolder.h"
#include "EngineTest.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentSample.h"
#include "platform/core/Core.h"
#include "platform/core/Reflection.h"

using namespace engine;
using namespace engine::content;
using content_test::ContentFolder;

namespace {

// Counts wakes over the whole process: a scene that failed to load must never have woken one.
struct WakeCounter : Component {
  static inline int awakes = 0;
  // Gives a scene file a typed field to set, so that a test can write a value of the wrong type
  // into it and make the load fail at that point.
  int _value = 0;
  void Awake() override { ++awakes; }
};

}  // namespace

// Registers the component and its field under the names that the scene texts below use in "type"
// and "_value".
ENGINE_COMPONENT(WakeCounter) { Field("_value", &WakeCounter::_value); }

namespace {

// Measures the distance between the two points, so the tolerance bounds the error of the three
// axes together rather than one by one.
MATCHER_P2(Vec3Near, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }

// A quaternion and its negative are the same rotation, hence the abs. For unit quaternions the dot
// is the cosine of half the angle between them, so a bound of 1 - 1e-5 lets through a difference
// of about half a degree.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-5f; }

// Adds to the engine fixture a fresh wake count per test, a way to make the sample scene loadable
// by name, and a checked lookup of the sample component. Tests that write their own content use a
// temporary folder and BuildList::Install instead of InstallSample.
class SceneLoad : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The counter is static and outlives a test, so without this reset the exact counts below
    // would depend on which tests ran before in the same process.
    WakeCounter::awakes = 0;
  }
  // The sample scene is no scene of the game: a build list of its own holds it.
  void InstallSample() {
    const std::string root = content_test::ShippedContent();
    AssetDatabase::Current().SetRoot(root);
    // The entry's function runs when the scene is loaded, after this method has returned, so it
    // holds its own copy of root. It sets the root again itself, and so reads from the shipped
    // folder whatever root was set in between.
    SetBuildList({{"sample", [root](Scene) {
                     AssetDatabase& db = AssetDatabase::Current();
                     db.SetRoot(root);
                     db.BuildScene("scenes/sample");
                   }}});
  }
  // Returns a reference, so it has no way to hand back "not found". EXPECT_NE only records the
  // failure and carries on, and ASSERT can't be used in a function that returns a value; the throw
  // is what ends the test before a null is used.
  ContentSample& SampleOn(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    auto* s = go ? go->GetComponent<ContentSample>() : nullptr;
    if (!s) throw std::runtime_error(std::string("no ContentSample on ") + name);
    return *s;
  }
};

TEST_F(SceneLoad, TheSampleSceneSetsEveryFieldTypeBeforeTheSceneWakes) {
  InstallSample();
  LoadNow("sample");
  // A failed load leaves the previous scene active, so the name shows whether the load went
  // through. ASSERT stops here with the loader's message, before the lookups below dereference
  // objects that don't exist.
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "sample") << engine().lastLoadError();

  GameObject& main = *GameObject::Find("Sample");
  EXPECT_EQ(main.tag(), "Player");
  EXPECT_EQ(main.layer(), 3);
  EXPECT_THAT(main.transform().localPosition(), Vec3Near(Vector3(1, 2, 3), 1e-6f));
  EXPECT_TRUE(SameRotation(main.transform().localRotation(), Euler(0, 90, 0)));
  EXPECT_THAT(main.transform().localScale(), Vec3Near(Vector3(2, 2, 2), 1e-6f));

  ContentSample& s = SampleOn("Sample");
  ContentSample& helper = SampleOn("Helper");
  GameObject& coin = *GameObject::Find("Coin 1");

  EXPECT_TRUE(s._flag);
  EXPECT_EQ(s._count, 7);
  // 2^53 + 1, the first whole number a double can't hold: read by way of a double it would come
  // out as 9007199254740992.
  EXPECT_EQ(s._bigCount, 9007199254740993LL) << "64-bit integers keep every digit";
  EXPECT_FLOAT_EQ(s._speed, 2.5f);
  EXPECT_DOUBLE_EQ(s._precise, 0.1);
  EXPECT_EQ(s._label, "hello");
  EXPECT_EQ(s._kind, ContentSampleKind::Large);
  EXPECT_EQ(s._offset, Vector2(1, 2));
  EXPECT_EQ(s._direction, Vector3(0, 0, 1));
  EXPECT_EQ(s._weights, Vector4(1, 2, 3, 4));
  EXPECT_TRUE(SameRotation(s._turn, Euler(0, 90, 0))) << "three numbers are Euler degrees";
  EXPECT_TRUE(SameRotation(s._exactTurn, Euler(0, 90, 0))) << "four numbers are x, y, z, w";
  EXPECT_EQ(s._tint, Color(1, 0.5f, 0, 1));
  // The expected channels are the bytes 255, 128, 0 and 204, divided by 255; the last one is
  // alpha.
  EXPECT_EQ(s._hexTint, Color(1, 128 / 255.f, 0, 204 / 255.f));
  EXPECT_EQ(s._steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s._limits, (std::array<float, 3>{0.5f, 1.5f, 2.5f}));
  EXPECT_EQ(s._words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s._kinds, (std::vector<ContentSampleKind>{ContentSampleKind::Small, ContentSampleKind::Medium}));
  EXPECT_EQ(s._points, (std::vector<Vector3>{{0, 0, 0}, {1, 1, 1}}));
  EXPECT_EQ(s._grid, (std::vector<std::vector<int>>{{1, 2}, {3}}));

  // References: object, child path (to an inactive object), component by the field's type and by name.
  EXPECT_EQ(s._target.get(), GameObject::Find("Helper"));
  // ASSERT rather than EXPECT, because the next lines dereference the reference.
  ASSERT_TRUE(s._child);
  EXPECT_EQ(s._child->gameObject().name(), "Hat");
  EXPECT_EQ(s._child.get(), main.transform().Find("Model/Hat"));
  EXPECT_EQ(s._partner.get(), &helper);
  EXPECT_EQ(s._anything.get(), &helper);
  EXPECT_EQ(helper._partner.get(), &s) << "a reference to an object written further up";
  EXPECT_FALSE(helper.enabled());
  ASSERT_EQ(s._group.size(), 3u);
  EXPECT_EQ(s._group[0].get(), GameObject::Find("Helper"));
  EXPECT_EQ(s._group[1].get(), &coin);
  // An empty entry keeps its place: the list has three elements and the last one refers to
  // nothing.
  EXPECT_FALSE(s._group[2]);

  // Assets, records and asset references inside records.
  ASSERT_TRUE(s._settings);
  EXPECT_EQ(s._settings->_title, "Sample settings");
  EXPECT_EQ(s._settings->path(), "samples/sample_settings");
  EXPECT_FLOAT_EQ(s._settings->_scale, 2.f);
  ASSERT_EQ(s._settings->_entries.size(), 2u);
  EXPECT_EQ(s._settings->_entries[0]._color, Color(1, 0, 0, 1));
  EXPECT_EQ(s._settings->_entries[1]._values, (std::vector<float>{0.25f, 0.75f}));
  ASSERT_TRUE(s._settings->_next);
  EXPECT_EQ(s._settings->_next->_title, "Extra");
  EXPECT_EQ(s._settings->_entries[0]._asset.get(), s._settings->_next.get()) << "an asset is loaded once";
  EXPECT_EQ(s._record._title, "first");
  EXPECT_EQ(s._record._value, 3);
  EXPECT_EQ(s._record._color, Color(0, 1, 0, 1));
  EXPECT_EQ(s._record._values, (std::vector<float>{1, 2}));
  EXPECT_EQ(s._record._asset.get(), s._settings->_next.get());
  ASSERT_EQ(s._records.size(), 2u);
  EXPECT_EQ(s._records[0]._title, "a");
  EXPECT_EQ(s._records[0]._value, 0) << "a field the file leaves out keeps its default";
  EXPECT_EQ(s._records[1]._value, 2);

  // Prefab references: the template, asleep outside every loaded scene, and its component.
  ASSERT_TRUE(s._template);
  EXPECT_EQ(s._template->name(), "SampleCoin");
  EXPECT_FALSE(s._template->scene().isLoaded());
  ASSERT_TRUE(s._templateSample);
  EXPECT_EQ(&s._templateSample->gameObject(), s._template.get());
  EXPECT_FALSE(s._templateSample->awoken()) << "templates never wake";

  // The engine woke the scene only once every field and reference was in place.
  EXPECT_TRUE(s.awoken());
  // The checks further up see only the final values, which would be the same if the fields were
  // set after the wake. The count and partners noted at the wake show the order.
  EXPECT_EQ(s.countAtAwake(), 7);
  EXPECT_TRUE(s.partnerAtAwake());
  EXPECT_TRUE(helper.partnerAtAwake());
}

// Checks the effect of the calls on their targets, not just that the event holds them. The number
// of calls is asserted first, so that a call lost while loading shows up as such and not only as a
// missing effect.
TEST_F(SceneLoad, ASceneEventCallsEachTargetWithItsArgument) {
  InstallSample();
  LoadNow("sample");
  ContentSample& s = SampleOn("Sample");
  ContentSample& helper = SampleOn("Helper");
  ASSERT_EQ(s._onDone.GetPersistentEventCount(), 6u);
  // Looked up before Invoke, since one of the calls is expected to deactivate this object; the
  // pointer is then used to see that it did.
  GameObject* coin = GameObject::Find("Coin 1");
  ASSERT_NE(coin, nullptr);

  s._onDone.Invoke();
  EXPECT_EQ(helper.pings(), 1) << "an object named without a type reaches its one component with the method";
  EXPECT_EQ(helper._count, 5);
  EXPECT_FLOAT_EQ(helper._speed, 1.5f) << "an integer-looking 1.5 passes as a float";
  EXPECT_EQ(helper._label, "done");
  EXPECT_TRUE(helper._flag);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// Compares an instance placed in a scene with the template it came from. Overridden values must
// differ from the template's, references to its own parts must point inside the instance, and
// asset references must stay the same.
TEST_F(SceneLoad, APrefabInstanceTakesItsOverridesAndRefersToItsOwnParts) {
  InstallSample();
  LoadNow("sample");
  GameObject& coin = *GameObject::Find("Coin 1");
  ContentSample& c = *coin.GetComponent<ContentSample>();
  EXPECT_EQ(coin.GetComponents<ContentSample>().size(), 1u) << "a type the instance has is overridden, not added";
  EXPECT_EQ(c._count, 10);
  EXPECT_THAT(coin.transform().localPosition(), Vec3Near(Vector3(0, 1, 5), 1e-6f));
  EXPECT_TRUE(SameRotation(coin.transform().localRotation(), Euler(0, 45, 0))) << "what is not overridden stays";
  // In the template this field refers to the template's own component, as checked below. Here it
  // must refer to the instance's component, so copying the pointer as it stands would fail.
  EXPECT_EQ(c._partner.get(), &c);
  ASSERT_TRUE(c._child);
  // The conditional keeps a missing Spark from being dereferenced: the expected value is then
  // null, and the comparison fails instead of crashing.
  EXPECT_EQ(&c._child->gameObject(),
            coin.transform().Find("Spark") ? &coin.transform().Find("Spark")->gameObject() : nullptr);
  EXPECT_EQ(c._target.get(), &c._child->gameObject());
  EXPECT_TRUE(c.awoken());

  // The template keeps its own values and parts.
  ContentSample& t = *SampleOn("Sample")._templateSample;
  // The instance has 10 and the template still 1, so the override was written to the copy alone. A
  // write to the template would leak into later instances.
  EXPECT_EQ(t._count, 1);
  EXPECT_EQ(t._partner.get(), &t);
  EXPECT_EQ(c._settings.get(), t._settings.get()) << "asset references are shared, not copied";
}

// The same rule for copies as above, but for a copy made at run time from a template loaded
// directly, with no scene file involved.
TEST_F(SceneLoad, InstantiateOfALoadedPrefabPointsTheCopyAtItsOwnParts) {
  AssetDatabase& db = AssetDatabase::Current();
  db.SetRoot(content_test::ShippedContent());
  GameObject& tmpl = *db.LoadPrefab("prefabs/sample_coin");
  EXPECT_EQ(db.LoadPrefab("prefabs/sample_coin"), &tmpl) << "a template is built once";

  GameObject* copy = Instantiate(tmpl, Vector3(3, 0, 0), Identity());
  ContentSample& c = *copy->GetComponent<ContentSample>();
  ContentSample& t = *tmpl.GetComponent<ContentSample>();
  EXPECT_EQ(c._partner.get(), &c);
  ASSERT_TRUE(c._child);
  EXPECT_EQ(&c._child->gameObject().transform(), copy->transform().Find("Spark"));
  // Together with the check on _child this shows that the copy doesn't reach back into the
  // template: changing the target of one must not change the other.
  EXPECT_NE(c._target.get(), t._target.get());
  EXPECT_EQ(c._settings.get(), t._settings.get());
  EXPECT_TRUE(c.awoken()) << "a copy in the running scene wakes inside Instantiate";
  EXPECT_FALSE(t.awoken());
  EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneLoad, AssetsAreLoadedOnceAndTypedLoadsCheckTheType) {
  AssetDatabase& db = AssetDatabase::Current();
  db.SetRoot(content_test::ShippedContent());
  auto* settings = db.Load<ContentSampleAsset>("samples/sample_settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->name(), "sample_settings");
  EXPECT_EQ(db.LoadAsset("samples/sample_settings.json"), settings) << "a trailing .json names the same asset";
  EXPECT_EQ(db.loadedAssetCount(), 2u) << "the settings and the asset they refer to";

  ContentFolder folder;
  folder.Write("assets/x.json", R"({"type": "ContentSampleAsset"})");
  // A database of its own with its own root, so the shared one and what it has loaded stay as they
  // are.
  AssetDatabase other(folder.dir());
  try {
    other.Load<Asset>("x");  // a base type is fine
    // Derives from Asset but is unrelated to ContentSampleAsset, the type the file names. The file
    // itself is valid, as the load through the base type just before shows, so the fault can come
    // only from the type check.
    struct OtherAsset : Asset {};
    other.Load<OtherAsset>("x");
    FAIL() << "expected a ContentError";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), folder.dir() + "/assets/x.json");
    // Only the start of the reason is matched; how the requested local type is named after it is
    // left open.
    EXPECT_THAT(e.reason(), ::testing::StartsWith("the asset is a ContentSampleAsset, not a "));
  }
}

TEST_F(SceneLoad, AFailedSceneLoadKeepsTheRunningSceneAndWakesNothingOfTheNewOne) {
  ContentFolder folder;
  folder.Write("build_list.json", R"({"scenes": [{"name": "good", "scene": "scenes/good"},
                                                 {"name": "bad", "scene": "scenes/bad"}]})");
  folder.Write("scenes/good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "WakeCounter"}]}]})");
  // The valid object comes first on purpose. Early is written before the fault in Broken, so a
  // loader that woke objects as it went would raise the wake count before failing.
  folder.Write("scenes/bad.json", R"({"objects": [
      {"name": "Early", "components": [{"type": "WakeCounter", "_value": 1}]},
      {"name": "Broken", "components": [{"type": "WakeCounter", "_value": "one"}]}]})");
  BuildList::Install(folder.dir());
  LoadNow("good");
  ASSERT_EQ(WakeCounter::awakes, 1) << engine().lastLoadError();
  WakeCounter* keeper = GameObject::Find("Keeper")->GetComponent<WakeCounter>();

  LoadNow("bad");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "good");
  // The same pointer as before, not merely an object of the same name: the old scene was kept, not
  // thrown away and loaded again.
  EXPECT_EQ(GameObject::Find("Keeper")->GetComponent<WakeCounter>(), keeper);
  EXPECT_TRUE(keeper->isActiveAndEnabled());
  EXPECT_EQ(GameObject::Find("Early"), nullptr);
  EXPECT_EQ(WakeCounter::awakes, 1) << "nothing of the failed scene woke";
  // The position is that of the key "_value", counted from 1: it stands on the third line of the
  // text above, after 64 characters, six of them indentation. Indenting that raw string
  // differently changes the column and breaks this expectation.
  const std::string expected = folder.dir() +
                               "/scenes/bad.json: 3:65: /objects/1/components/0/_value: "
                               "expected an integer, got \"one\"";
  EXPECT_THAT(engine().lastLoadError(), ::testing::HasSubstr(expected));
  EXPECT_TRUE(log().Contains(expected));

  // Runs some more frames, so that a change left pending by the failed load would have time to
  // show.
  Step(3);
  EXPECT_TRUE(keeper->isActiveAndEnabled()) << "the old scene goes on running";
}

TEST_F(SceneLoad, ManyIdsEachReferToTheirOwnObject) {
  // Enough ids for the id table to grow several times; some longer than the bytes it keeps inline,
  // alike but for their last character, and children with ids of their own.
  constexpr int kCount = 300;
  // Even numbers give short ids such as "o2", odd ones long ids such as
  // "object-with-a-rather-long-id-1", so both ways of storing an id are used in one table.
  const auto id = [](int i) {
    return std::string(i % 2 ? "object-with-a-rather-long-id-" : "o").append(std::to_string(i));
  };
  std::string scene = R"({"objects": [)";
  for (int i = 0; i < kCount; ++i) {
    // Each target is seven objects further on, wrapping at the end: object 0 names object 7, and
    // object 293 names object 0. Most references therefore point forward to objects not yet built,
    // and the last seven point back. As 7 is odd and 300 even, short-id objects refer to long ids
    // and the reverse.
    scene += (i ? ", " : "") + Str(R"({"id": ")", id(i), R"(", "name": "N)", i,
                                   R"(", "components": [{"type": "ContentSample", "_target": "@)", id((i + 7) % kCount),
                                   R"(", "_child": "@c)", i, R"("}], "children": [{"id": "c)", i,
                                   R"(", "name": "Child"}]})");
  }
  scene += "]}";
  ContentFolder folder;
  folder.Write("build_list.json", R"({"scenes": [{"name": "ids", "scene": "scenes/ids"}]})");
  folder.Write("scenes/ids.json", scene);
  BuildList::Install(folder.dir());
  LoadNow("ids");
  // Only the top-level objects count as roots; the 300 children don't. A failed load would leave
  // the previous scene and its root count here.
  ASSERT_EQ(SceneManager::GetActiveScene().rootCount(), kCount) << engine().lastLoadError();
  for (int i = 0; i < kCount; ++i) {
    ContentSample& s = SampleOn(("N" + std::to_string(i)).c_str());
    ASSERT_TRUE(s._target) << i;
    EXPECT_EQ(s._target->name(), "N" + std::to_string((i + 7) % kCount));
    ASSERT_TRUE(s._child) << i;
    // The children all have the name "Child", so a name check couldn't reveal a mix-up between
    // them. The parent can.
    EXPECT_EQ(s._child->parent(), &s.transform());
  }
}

TEST_F(SceneLoad, AReferenceIsFilledOnlyOnceAllItNamesIsBuilt) {
  // References to a child, grandchild or component written after the reference on the same object,
  // to later roots (several waiting for one), and a call whose string argument merely looks like one.
  // Filler roots first, so that the loader fills a batch of references right after X, before Y and Z.
  std::string filler;
  // Makes X the 255th root. The number goes with the size of the loader's batch: another count
  // would shift the point where references are filled away from the gap between X and Y.
  for (int i = 0; i < 254; ++i) filler += R"({"name": "Filler"}, )";
  ContentFolder folder;
  folder.Write("build_list.json", R"({"scenes": [{"name": "order", "scene": "scenes/order"}]})");
  // The references take several forms: an id alone, an id with a path below it, and either of them
  // followed by a colon and a component type. "@nobody" is no reference at all, because SetLabel
  // takes a string.
  folder.Write("scenes/order.json", R"({"objects": [)" + filler + R"(
      {"id": "x", "name": "X", "components": [{"type": "ContentSample", "_child": "@x/Later/Leaf",
         "_partner": "@leaf", "_target": "@y", "_anything": "@y/Kid:ContentSample", "_group": ["@z", "@y", "@z"],
         "_onDone": [{"target": "@leaf", "method": "SetCount", "arg": 3},
                     {"target": "@x", "method": "SetLabel", "arg": "@nobody"}]}],
       "children": [{"name": "Later", "children": [
         {"id": "leaf", "name": "Leaf", "components": [{"type": "ContentSample", "_partner": "@x"}]}]}]},
      {"id": "y", "name": "Y", "components": [{"type": "ContentSample", "_partner": "@x", "_anything": "@y:WakeCounter",
         "_group": ["@x", "@y", "@x/Later"]}, {"type": "WakeCounter"}],
       "children": [{"name": "Kid", "components": [{"type": "ContentSample"}]}]},
      {"id": "z", "name": "Z"}]})");
  BuildList::Install(folder.dir());
  LoadNow("order");
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "order") << engine().lastLoadError();

  ContentSample& x = SampleOn("X");
  ContentSample& y = SampleOn("Y");
  GameObject& leaf = *GameObject::Find("X/Later/Leaf");
  GameObject& z = *GameObject::Find("Z");
  ContentSample& leafSample = *leaf.GetComponent<ContentSample>();
  EXPECT_EQ(x._child.get(), &leaf.transform());
  EXPECT_EQ(x._partner.get(), &leafSample);
  EXPECT_EQ(x._target.get(), &y.gameObject());
  EXPECT_EQ(x._anything.get(), GameObject::Find("Y/Kid")->GetComponent<ContentSample>());
  // The list names z, y, z, and both objects come later in the file. Size, order and the repeated
  // entry must survive, even though y is built before z.
  ASSERT_EQ(x._group.size(), 3u);
  EXPECT_EQ(x._group[0].get(), &z);
  EXPECT_EQ(x._group[1].get(), &y.gameObject());
  EXPECT_EQ(x._group[2].get(), &z);
  EXPECT_EQ(leafSample._partner.get(), &x);
  EXPECT_EQ(y._partner.get(), &x);
  // The component named here is written after the one holding the reference, on the same object,
  // so it didn't exist yet when the field was read.
  EXPECT_EQ(y._anything.get(), y.GetComponent<WakeCounter>());
  ASSERT_EQ(y._group.size(), 3u);
  EXPECT_EQ(y._group[0].get(), &x.gameObject());
  EXPECT_EQ(y._group[1].get(), &y.gameObject());
  EXPECT_EQ(y._group[2].get(), GameObject::Find("X/Later"));

  // Shows that the event's target was filled as well: @leaf lies below the object that holds the
  // event and is written after it.
  x._onDone.Invoke();
  EXPECT_EQ(leafSample._count, 3);
  EXPECT_EQ(x._label, "@nobody") << "a string argument, though no object has that id";
}

// The list names only indices 0 and 3, so its size is the highest index plus one, 4, and 1 and 2
// are holes. Both entries use the same scene file, so only name and index tell which of them was
// loaded.
TEST_F(SceneLoad, IndicesSkippedInTheBuildListAreHolesThatNothingLoads) {
  ContentFolder folder;
  folder.Write("build_list.json", R"({"scenes": [{"index": 0, "name": "first", "scene": "scenes/s"},
                                                 {"index": 3, "name": "third", "scene": "scenes/s"}]})");
  folder.Write("scenes/s.json", R"({"objects": [{"name": "Thing"}]})");
  BuildList::Install(folder.dir());
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
  EXPECT_EQ(SceneManager::GetBuildIndexByName("third"), 3);
  EXPECT_EQ(SceneManager::GetBuildIndexByName(""), -1) << "a hole has no name to load it by";
  EXPECT_EQ(SceneManager::GetBuildEntry(2), nullptr);

  // Index 3 is loaded first so that the try at index 2 has something to leave in place: the build
  // index must still be 3 afterwards, and the refusal appears in the log.
  LoadNow(3);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "third") << engine().lastLoadError();
  LoadNow(2);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3) << "the hole loaded nothing";
  EXPECT_TRUE(log().Contains("Scene with build index 2 couldn't be loaded because it is not in the build list"));
}

TEST_F(SceneLoad, BuildingIntoASceneThatIsAwakeIsRefused) {
  AssetDatabase db(content_test::ShippedContent());
  // A std::logic_error is expected, not a ContentError: the content is valid, and it is the call
  // that is wrong. The scene passed in is the one already running.
  EXPECT_THROW(db.BuildScene("scenes/sample", engine().activeScene()), std::logic_error);
  // The refusal must come before anything is built: the running scene still has no roots, so no
  // part of the sample was added to it.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

}  // namespace
