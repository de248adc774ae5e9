/*
 * Checks what a Ref reads once its object is destroyed, and what Instantiate carries over to a
 * copy. Link has one registered field for each kind of reference, so a copied tree shows which
 * references move to the copies and which stay as they were. Waker records its own hooks to show
 * when a copy wakes. The registrations between the two unnamed namespaces connect these types to
 * Instantiate and to scene events, and a component without one is left out of the copy.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/core/Reflection.h"

using namespace engine;

namespace {

// A small tree whose parts point at each other and at something outside.
struct Link : Component {
  Ref<Link> partner;
  Ref<Transform> child;
  Ref<GameObject> outside;
  std::vector<Ref<Link>> others;
  SceneEvent onPing;
  int value = 0;
  // Not among the registered fields: it only counts calls of Ping, which lets a test tell whether
  // the copy or the original was the target.
  int pings = 0;
  void Ping() { ++pings; }
};

struct Waker : Component {
  std::vector<std::string> seen;
  void Awake() override { seen.push_back("Awake"); }
  void OnEnable() override { seen.push_back("OnEnable"); }
  void Start() override { seen.push_back("Start"); }
  void Update() override { seen.push_back("Update"); }
};

}  // namespace

// Registering is enough to have the component copied; there are no fields to carry over.
ENGINE_COMPONENT(Waker) {}

// Instantiate works from this list, so a new member of Link needs a line here to reach the copies.
// The name given to Method is the text a scene event call uses to find it.
ENGINE_COMPONENT(Link) {
  Field("partner", &Link::partner);
  Field("child", &Link::child);
  Field("outside", &Link::outside);
  Field("others", &Link::others);
  Field("onPing", &Link::onPing);
  Field("value", &Link::value);
  Method("Ping", &Link::Ping);
}

namespace {

using RefTest = testsupport::EngineTest;

TEST_F(RefTest, ReadsEmptyAfterTheEndOfFrameDestroyNotBefore) {
  GameObject* go = Make("a");
  auto* link = go->AddComponent<Link>();
  Ref<GameObject> rg = go;
  Ref<Link> rl = link;
  // Converting to a base type gives a Ref to the same object, which must read empty together with
  // the other two.
  Ref<Component> asBase = rl;
  Object::Destroy(go);
  EXPECT_TRUE(rg) << "present until the end of the frame";
  EXPECT_TRUE(rl);
  Step();
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rl);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(rl.get(), nullptr);
}

TEST_F(RefTest, ARegisteredInstanceThatIsDestroyedReadsEmptyAndANewObjectInItsSlotIsNotIt) {
  // Static like a singleton's instance pointer, so it outlives the test and is set to null at the
  // end.
  static Ref<Link> instance;
  instance = Make("first")->AddComponent<Link>();
  Object::DestroyImmediate(&instance->gameObject());
  EXPECT_FALSE(instance);
  // Slots are reused; the generation tells the newcomer apart.
  Link* second = Make("second")->AddComponent<Link>();
  EXPECT_FALSE(instance);
  instance = second;
  EXPECT_EQ(instance.get(), second);
  instance = nullptr;
}

TEST_F(RefTest, DestroyingAComponentLeavesItsObject) {
  GameObject* go = Make("a");
  auto* link = go->AddComponent<Link>();
  Ref<Link> rl = link;
  // Given a component, Destroy removes just that component. Given a GameObject, as in the tests
  // above, it takes the components along.
  Object::Destroy(link);
  Step();
  EXPECT_FALSE(rl);
  EXPECT_EQ(go->GetComponent<Link>(), nullptr);
  EXPECT_EQ(GameObject::Find("a"), go);
}

TEST_F(RefTest, RefCastChecksTheDynamicType) {
  Ref<Component> c = Make("a")->AddComponent<Link>();
  EXPECT_TRUE(RefCast<Link>(c));
  // The Ref's declared type is Component, so the result depends on what the object really is. A
  // mismatch gives an empty Ref and not an error.
  EXPECT_FALSE(RefCast<Transform>(c));
}

using InstantiateTest = testsupport::EngineTest;

TEST_F(InstantiateTest, CopiesReferenceTheCopiesInsideTheTreeAndKeepOutsideReferences) {
  GameObject* outside = Make("outside");
  GameObject* root = Make("root");
  GameObject* kid = Make("kid", &root->transform());
  auto* a = root->AddComponent<Link>();
  auto* b = kid->AddComponent<Link>();
  a->partner = b;
  b->partner = a;
  a->child = &kid->transform();
  a->outside = outside;
  // Holds another part of the tree and the component itself, in an order the copy has to keep: {b,
  // a} must become {cb, ca}.
  a->others = {b, a};
  a->value = 7;
  // A call is a target, a method name and an argument, empty here because Ping takes none.
  a->onPing.calls.push_back({Ref<Object>(b), "Ping", {}});

  GameObject* copy = Instantiate(*root, Vector3{5, 0, 0}, Identity());
  auto* ca = copy->GetComponent<Link>();
  auto* cb = copy->transform().GetChild(0)->gameObject().GetComponent<Link>();
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  EXPECT_NE(ca, a);
  EXPECT_EQ(ca->partner.get(), cb);
  EXPECT_EQ(cb->partner.get(), ca);
  EXPECT_EQ(ca->child.get(), &cb->transform());
  EXPECT_EQ(ca->outside.get(), outside) << "references outside the copied tree are kept";
  ASSERT_EQ(ca->others.size(), 2u);
  EXPECT_EQ(ca->others[0].get(), cb);
  EXPECT_EQ(ca->others[1].get(), ca);
  EXPECT_EQ(ca->value, 7);
  EXPECT_EQ(copy->name(), "root(Clone)");
  EXPECT_EQ(copy->transform().position(), (Vector3{5, 0, 0}));

  // Invoked on the copy, so a target that had not been remapped would show up as a ping on the
  // original b.
  ca->onPing.Invoke();
  EXPECT_EQ(cb->pings, 1) << "the scene event's target was remapped too";
  EXPECT_EQ(b->pings, 0);
  // The originals are untouched.
  EXPECT_EQ(a->partner.get(), b);
}

TEST_F(InstantiateTest, AnActiveCopyWakesInsideTheCallAndStartsBeforeItsFirstUpdate) {
  GameObject* tmpl = Make("tmpl");
  tmpl->SetActive(false);
  tmpl->AddComponent<Waker>();
  Waker* w = tmpl->GetComponent<Waker>();
  EXPECT_TRUE(w->seen.empty());

  tmpl->SetActive(true);
  // Drops the hooks the template received on activation, so that what the copy has seen can only
  // be its own.
  w->seen.clear();
  GameObject* copy = Instantiate(*tmpl);
  auto* cw = copy->GetComponent<Waker>();
  EXPECT_EQ(cw->seen, (std::vector<std::string>{"Awake", "OnEnable"}));
  Step();
  EXPECT_EQ(cw->seen, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update"}));
}

TEST_F(InstantiateTest, AnUnregisteredComponentIsReportedAndSkipped) {
  // Has no ENGINE_COMPONENT entry. The copy is still made, just without this component, and the
  // log says why.
  struct Loose : Component {};
  GameObject* tmpl = Make("tmpl");
  tmpl->AddComponent<Loose>();
  GameObject* copy = Instantiate(*tmpl);
  EXPECT_EQ(copy->GetComponent<Loose>(), nullptr);
  EXPECT_TRUE(log().Contains("is not registered"));
}

TEST_F(InstantiateTest, UnderAParentTheCopyKeepsTheLocalPose) {
  GameObject* parent = Make("parent", nullptr, {10, 0, 0});
  GameObject* tmpl = Make("tmpl", nullptr, {1, 2, 3});
  GameObject* copy = Instantiate(*tmpl, &parent->transform());
  EXPECT_EQ(copy->transform().localPosition(), (Vector3{1, 2, 3}));
  // The template's position is taken as local to the new parent: 10 + 1 = 11 on x. Keeping the
  // world pose would have left the copy at x = 1.
  EXPECT_EQ(copy->transform().position(), (Vector3{11, 2, 3}));
}

TEST_F(InstantiateTest, SceneEventsSkipDestroyedTargetsAndReportUnknownMethods) {
  auto* a = Make("a")->AddComponent<Link>();
  auto* b = Make("b")->AddComponent<Link>();
  SceneEvent ev;
  ev.calls.push_back({Ref<Object>(b), "Ping", {}});
  // An unknown method is logged and the list goes on, or the SetActive call after it would not
  // take effect.
  ev.calls.push_back({Ref<Object>(a), "Nope", {}});
  ev.calls.push_back({Ref<Object>(&a->gameObject()), "SetActive", false});
  ev.Invoke();
  EXPECT_EQ(b->pings, 1);
  EXPECT_TRUE(log().Contains("has no method 'Nope'"));
  EXPECT_FALSE(a->gameObject().activeSelf());
  Object::DestroyImmediate(&b->gameObject());
  ev.Invoke();  // no crash, nothing called
}

}  // namespace
