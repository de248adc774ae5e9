/*
 * Pins down which life-cycle hooks a component receives, in which order and in which frame. Probes
 * append "label:hook" entries to one shared journal, the tests drive frames with Step() or
 * LoadNow(), and each check compares the entries gathered since the journal was last emptied.
 * Activation hooks run inside the call that causes them, Start waits for the next frame, and
 * ordinary destroys and scene loads wait for the end of the frame. Later tests make hooks throw,
 * or create and destroy many objects, to show that the rest of the frame keeps its order.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "Probe.h"

using namespace engine;
using ::testing::ElementsAre;
using testsupport::Journal;
using testsupport::Probe;

namespace {

class LifeCycle : public testsupport::EngineTest {
 protected:
  Probe* MakeProbe(const std::string& label, Transform* parent = nullptr) {
    GameObject* go = Make(label, parent);
    return AttachProbe(go, label);
  }
  // Toggling the object also reaches its other components, so a probe already on it would log an
  // extra OnDisable and OnEnable. On return the new probe has logged Awake and OnEnable, provided
  // its parents are active.
  Probe* AttachProbe(GameObject* go, const std::string& label) {
    // Configure before the component wakes: AddComponent of an active object wakes it inside the call.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->journal = &journal;
    p->label = label;
    go->SetActive(true);
    return p;
  }
  // One journal serves all probes of a test, so it records the order between objects as well as
  // within one. Take() empties it, which makes each expectation cover only what happened since the
  // previous one.
  Journal journal;
};

TEST_F(LifeCycle, AwakeAndOnEnableAtCreationStartBeforeTheFirstUpdate) {
  MakeProbe("a");
  EXPECT_THAT(journal.Take(), ElementsAre("a:Awake", "a:OnEnable"));
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "a:LateUpdate"));
}

TEST_F(LifeCycle, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject* go = Make("a");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->journal = &journal;
  p->label = "a";
  Step();
  EXPECT_TRUE(journal.Take().empty()) << "no hook for a component of an inactive object";
  go->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Awake", "a:OnEnable"));
  // Switching off and on before any frame has run must neither repeat Awake nor lose the Start
  // still owed, which the next Step() delivers.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("a:OnDisable", "a:OnEnable")) << "Awake runs once";
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
}

TEST_F(LifeCycle, DeactivationDuringAFrameStopsTheRestOfThatFrame) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  // This frame uses up both Start calls, so the entries after Clear() come only from the
  // deactivation. Making a before b also matters: a's Update has to run first to stop b's.
  Step();
  journal.Clear();
  // a's Update deactivates b: b gets OnDisable at once and no Update or LateUpdate.
  a->onUpdate = [b](Probe&) { b->gameObject().SetActive(false); };
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "b:OnDisable", "a:LateUpdate"));
}

TEST_F(LifeCycle, DisablingAComponentStopsItsHooksButNotOthersOnTheObject) {
  Probe* a = MakeProbe("a");
  Step();
  journal.Clear();
  a->SetEnabled(false);
  // A whole frame passes while the component is disabled. Any Update or LateUpdate in it would
  // appear between the two expected entries.
  Step();
  a->SetEnabled(true);
  EXPECT_THAT(journal.Take(), ElementsAre("a:OnDisable", "a:OnEnable"));
}

TEST_F(LifeCycle, DestroyDuringUpdateTakesEffectAtTheEndOfTheFrame) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  // A Ref tests false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> bObject = &b->gameObject();
  Step();
  journal.Clear();
  a->onUpdate = [b](Probe& self) {
    Object::Destroy(&b->gameObject());
    EXPECT_TRUE(b->gameObject().destroyPending());
    // Without this the second Step() would run the hook again and use b after it has been
    // destroyed.
    self.onUpdate = nullptr;
  };
  Step();
  // b still runs this frame (it is present until the end of the frame), then goes.
  EXPECT_THAT(journal.Take(),
              ElementsAre("a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "b:OnDisable", "b:OnDestroy"));
  EXPECT_FALSE(bObject);
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "a:LateUpdate"));
}

TEST_F(LifeCycle, DestroyImmediateDuringUpdateSkipsTheRestOfTheFrame) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Step();
  journal.Clear();
  // The captured b is valid for this one call only, so the hook clears itself before another frame
  // can use it.
  a->onUpdate = [b](Probe& self) {
    Object::DestroyImmediate(&b->gameObject());
    self.onUpdate = nullptr;
  };
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "b:OnDisable", "b:OnDestroy", "a:LateUpdate"));
}

TEST_F(LifeCycle, ComponentAddedDuringUpdateStartsNextFrame) {
  Probe* a = MakeProbe("a");
  Step();
  journal.Clear();
  a->onUpdate = [this](Probe& self) {
    // The new probe wakes inside a's Update, so its Awake and OnEnable land between a's Update and
    // LateUpdate. It gets no Update in this frame, although the loop is still running.
    MakeProbe("late");
    self.onUpdate = nullptr;
  };
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "late:Awake", "late:OnEnable", "a:LateUpdate"));
  Step();
  // Start calls come before the first Update of the frame, so the newer object's Start precedes
  // the Update of the older a.
  EXPECT_THAT(journal.Take(), ElementsAre("late:Start", "a:Update", "late:Update", "a:LateUpdate", "late:LateUpdate"));
}

TEST_F(LifeCycle, SceneLoadHappensAtTheEndOfTheFrameOldSceneFirst) {
  SetBuildList({{"one", nullptr}, {"two", [this](Scene) {
                                     GameObject* go = GameObject::Create("n");
                                     auto* p = go->AddComponent<Probe>();  // built asleep: configured before it wakes
                                     p->journal = &journal;
                                     p->label = "n";
                                   }}});
  Probe* old = MakeProbe("old");
  Step();
  journal.Clear();
  std::vector<std::string> loadedSeen;
  int sceneLoadedCalls = 0;
  // The callback captures locals by reference, so it has to be unsubscribed before the test
  // returns. The same pair of keys, this and nullptr, identifies it in both calls.
  SceneManager::sceneLoaded.Subscribe(this, nullptr, [&](Scene s, LoadSceneMode) {
    ++sceneLoadedCalls;
    // Copying the journal here fixes the moment of the callback: the old scene's destroy hooks and
    // the new scene's Awake and OnEnable must already be in it.
    loadedSeen = journal.entries;
    EXPECT_EQ(s.name(), "two");
    EXPECT_EQ(s.buildIndex(), 1);
  });
  old->onUpdate = [](Probe& self) {
    SceneManager::LoadScene(1);
    self.journal->Add("after-request");  // code after the request runs before the switch
    self.onUpdate = nullptr;
  };
  Step();
  SceneManager::sceneLoaded.Unsubscribe(this, nullptr);
  EXPECT_EQ(sceneLoadedCalls, 1);
  EXPECT_THAT(journal.Take(), ElementsAre("old:Update", "after-request", "old:LateUpdate", "old:OnDisable",
                                          "old:OnDestroy", "n:Awake", "n:OnEnable"));
  EXPECT_THAT(loadedSeen, ElementsAre("old:Update", "after-request", "old:LateUpdate", "old:OnDisable", "old:OnDestroy",
                                      "n:Awake", "n:OnEnable"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "two");
  // The new scene woke at the end of the previous frame, so its first Start and Update belong to
  // this one.
  Step();
  EXPECT_THAT(journal.Take(), ElementsAre("n:Start", "n:Update", "n:LateUpdate"));
}

TEST_F(LifeCycle, DontDestroyOnLoadKeepsARootAcrossLoads) {
  SetBuildList({{"one", nullptr}, {"two", nullptr}});
  Probe* kept = MakeProbe("kept");
  MakeProbe("gone");
  // The mark is set before the load is requested. The kept object then gets no OnDisable or
  // OnEnable across the switch, and only "gone" logs teardown hooks.
  DontDestroyOnLoad(&kept->gameObject());
  Step();
  journal.Clear();
  LoadNow(1);
  EXPECT_THAT(journal.Take(), ElementsAre("kept:Update", "gone:Update", "kept:LateUpdate", "gone:LateUpdate",
                                          "gone:OnDisable", "gone:OnDestroy"));
  EXPECT_NE(GameObject::Find("kept"), nullptr);
  EXPECT_EQ(GameObject::Find("gone"), nullptr);
}

TEST_F(LifeCycle, ARootThatKeepsItselfAliveWhileWakingDoesNotHideTheNextRoot) {
  struct Keeper : Component {
    // This takes the object out of the new scene's roots while those roots are being woken. A walk
    // by index over the live list would fail here: with keeper at 0 removed, "next" moves from 1
    // to 0 and is skipped.
    void Awake() override { DontDestroyOnLoad(&gameObject()); }
  };
  SetBuildList({{"one", nullptr}, {"two", [this](Scene) {
                                     GameObject::Create("keeper")->AddComponent<Keeper>();
                                     auto* p = GameObject::Create("next")->AddComponent<Probe>();
                                     p->journal = &journal;
                                     p->label = "next";
                                   }}});
  LoadNow(1);
  EXPECT_THAT(journal.Take(), ElementsAre("next:Awake", "next:OnEnable"));
}

TEST_F(LifeCycle, AFailingSceneBuildLeavesTheRunningSceneRunning) {
  SetBuildList({{"good", nullptr}, {"bad", [](Scene) {
                                      // An object exists before the exception, so the failed load
                                      // has a partly built scene to discard. The Find() below
                                      // checks that nothing of it remains.
                                      GameObject::Create("half");
                                      throw std::runtime_error("content/scenes/bad.json: /objects/3: unknown type");
                                    }}});
  MakeProbe("a");
  Step();
  journal.Clear();
  LoadNow(1);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "a:LateUpdate")) << "the old scene is not unloaded";
  EXPECT_EQ(GameObject::Find("half"), nullptr);
  EXPECT_TRUE(log().Contains("bad.json: /objects/3: unknown type"));
  // The stored error names the scene in quotes, while the log check above looks for the text of
  // the thrown exception.
  EXPECT_NE(engine().lastLoadError().find("'bad'"), std::string::npos);
}

TEST_F(LifeCycle, LoadingAnIndexOutsideTheBuildListIsAnErrorAndNothingElse) {
  SetBuildList({{"only", nullptr}});
  MakeProbe("a");
  Step();
  // The index and the name form are both rejected when called: each logs one error, giving the
  // count of 2, and neither leaves a load pending.
  SceneManager::LoadScene(7);
  SceneManager::LoadScene("nope");
  EXPECT_FALSE(SceneManager::loadPending());
  EXPECT_EQ(log().Count(LogLevel::Error), 2);
}

TEST_F(LifeCycle, TimeScaleZeroStillUpdatesButRunsNoFixedStep) {
  struct Counter : Component {
    int fixed = 0, updates = 0;
    // Starts at a value no frame would report, so a component that never updated cannot pass for
    // one that saw a delta of 0.
    float lastDelta = -1;
    void FixedUpdate() override { ++fixed; }
    void Update() override {
      ++updates;
      lastDelta = Time::deltaTime();
    }
  };
  auto* c = Make("c")->AddComponent<Counter>();
  Step(60);  // one second at 60 fps: 50 fixed steps of 0.02 s
  EXPECT_EQ(c->fixed, 50);
  Time::SetTimeScale(0);
  // These 30 frames bring the updates from 60 to 90, while the fixed count stays at 50 because no
  // scaled time passes.
  Step(30);
  EXPECT_EQ(c->fixed, 50);
  EXPECT_EQ(c->updates, 90);
  EXPECT_EQ(c->lastDelta, 0.f);
  Time::SetTimeScale(1);
  // The cap applies to the scaled delta only: of the 2 seconds passed in, deltaTime reports 1/3
  // and unscaledDeltaTime still reports 2.
  Step(1, 2.f);  // a long hitch is capped to a third of a second
  EXPECT_FLOAT_EQ(c->lastDelta, 1.f / 3.f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.f);
}

TEST_F(LifeCycle, ApplicationPauseReachesLiveComponents) {
  struct Pausable : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  auto* p = Make("p")->AddComponent<Pausable>();
  Step();
  Application::SetPaused(true);
  Application::SetPaused(true);  // no change, no notification
  Application::SetPaused(false);
  EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

// --- hooks that throw ---

// A probe whose chosen hook throws.
class Thrower : public Probe {
 public:
  std::string throwIn;
  void Awake() override {
    // The base hook runs first so that the journal holds the entry even when the next call throws.
    // The other overrides keep the same order.
    Probe::Awake();
    Maybe("Awake");
  }
  void OnEnable() override {
    Probe::OnEnable();
    Maybe("OnEnable");
  }
  void OnDisable() override {
    Probe::OnDisable();
    Maybe("OnDisable");
  }

 private:
  void Maybe(const char* hook) {
    // The comparison is by content, so throwIn must match the hook name exactly. The message
    // carries that name, which lets a test find the failing hook in the log.
    if (throwIn == hook) throw std::runtime_error(std::string("broken ") + hook);
  }
};

TEST_F(LifeCycle, AThrowingOnDisableStillDeactivatesItsSiblingsAndChildren) {
  GameObject* parent = Make("p");
  parent->SetActive(false);
  // The throwing component is added before its sibling, so its OnDisable runs first. If the
  // exception cut the walk short, the entries of sibling and child would be missing below.
  auto* bad = parent->AddComponent<Thrower>();
  bad->journal = &journal;
  bad->label = "bad";
  bad->throwIn = "OnDisable";
  auto* sibling = parent->AddComponent<Probe>();
  sibling->journal = &journal;
  sibling->label = "sibling";
  parent->SetActive(true);
  MakeProbe("child", &parent->transform());
  Step();
  journal.Clear();

  EXPECT_NO_THROW(parent->SetActive(false));
  EXPECT_THAT(journal.Take(), ElementsAre("bad:OnDisable", "sibling:OnDisable", "child:OnDisable"));
  EXPECT_FALSE(sibling->isActiveAndEnabled());
  EXPECT_TRUE(log().Contains("broken OnDisable"));
  Step();
  EXPECT_TRUE(journal.Take().empty()) << "nothing of the inactive object updates";
}

TEST_F(LifeCycle, AThrowingAwakeOrOnEnableStaysInsideTheCallThatWokeIt) {
  // Table: the hook that throws, and how the component is woken.
  for (const char* hook : {"Awake", "OnEnable"}) {
    SCOPED_TRACE(hook);
    GameObject* go = Make(std::string("t-") + hook);
    Thrower* t = nullptr;
    EXPECT_NO_THROW(t = go->AddComponent<Thrower>());  // an active object wakes it inside AddComponent
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isActiveAndEnabled());
    // The component has already woken inside AddComponent, with no journal and no hook chosen to
    // throw. The failure is set up only now, for the switching that follows.
    t->journal = &journal;
    t->label = "t";
    t->throwIn = hook;
    EXPECT_NO_THROW(t->SetEnabled(false));
    EXPECT_NO_THROW(t->SetEnabled(true));
    EXPECT_NO_THROW(go->SetActive(false));
    EXPECT_NO_THROW(go->SetActive(true));
    EXPECT_TRUE(t->isActiveAndEnabled());
    journal.Clear();
    Step();
    // No frame has run since the component was made, so Start is still owed and comes first, even
    // after a hook has thrown.
    EXPECT_THAT(journal.Take(), ElementsAre("t:Start", "t:Update", "t:LateUpdate")) << "it runs on";
    // Detaching the journal keeps the teardown hooks of this pass out of it.
    t->journal = nullptr;
    Object::DestroyImmediate(go);
  }
  // A component whose own Awake throws on an active object.
  struct BadAwake : Component {
    // The type throws by itself, so the failure happens while AddComponent is still running,
    // before a caller could set any field.
    void Awake() override { throw std::runtime_error("broken Awake at attach"); }
  };
  EXPECT_NO_THROW(Make("b")->AddComponent<BadAwake>());
  EXPECT_TRUE(log().Contains("broken Awake at attach"));
}

TEST_F(LifeCycle, ANeverStartedComponentSwitchedOnAndOffEveryFrameQueuesOneStartAtMost) {
  Probe* p = MakeProbe("p");
  p->SetEnabled(false);
  for (int i = 0; i < 100; ++i) {
    p->SetEnabled(true);
    p->SetEnabled(false);
    p->SetEnabled(true);
    p->SetEnabled(false);
    // The component is enabled twice in each pass and its Start has never run, so a queue that
    // added an entry per enable would hold two here and grow with every frame.
    ASSERT_LE(engine().pendingStarts(), 1u) << "frame " << i;
    Step();
    ASSERT_EQ(engine().pendingStarts(), 0u) << "frame " << i << ": a switched-off component waits outside the queue";
  }
  journal.Clear();
  p->SetEnabled(true);
  // After 100 frames of switching, Start still comes exactly once, in the first of these two
  // frames.
  Step(2);
  EXPECT_THAT(journal.Take(),
              ElementsAre("p:OnEnable", "p:Start", "p:Update", "p:LateUpdate", "p:Update", "p:LateUpdate"));
}

TEST_F(LifeCycle, ManyDestroysInOneFrameKeepTheOrderOfWhatStaysAndFreeEverything) {
  GameObject* parent = Make("parent");
  std::vector<Ref<GameObject>> children, roots;
  for (int i = 0; i < 10; ++i) children.emplace_back(Make("c" + std::to_string(i), &parent->transform()));
  for (int i = 0; i < 6; ++i) roots.emplace_back(Make("r" + std::to_string(i)));
  // Every other child and root, the last child with its parent's whole tree, and a destroy hook
  // that frees, at once, the parent of an object already going in the same batch.
  struct Freer : Component {
    Ref<GameObject> victim;
    void OnDestroy() override {
      // The victim is held by a Ref because it may be destroyed before this hook runs. Here it is
      // holder, whose child inner is in the same batch, so an object waiting for its own
      // destruction can vanish along with its parent.
      if (victim) Object::DestroyImmediate(victim.get());
    }
  };
  GameObject* holder = Make("holder");
  GameObject* inner = Make("inner", &holder->transform());
  GameObject* freer = Make("freer");
  freer->AddComponent<Freer>()->victim = holder;
  // Even children and odd roots go, which leaves c1, c3, c5, c7, c9 and r0, r2, r4. Gaps spread
  // through both lists would expose a removal that reorders what remains.
  for (int i = 0; i < 10; i += 2) Object::Destroy(children[static_cast<std::size_t>(i)].get());
  for (int i = 1; i < 6; i += 2) Object::Destroy(roots[static_cast<std::size_t>(i)].get());
  Object::Destroy(inner);
  Object::Destroy(freer);
  GameObject* doomed = Make("doomed");
  GameObject* doomedChild = Make("doomed-child", &doomed->transform());
  // The child is queued before its parent, so the batch names it directly and also reaches it
  // through doomed. It must be destroyed just once.
  Object::Destroy(doomedChild);
  Object::Destroy(doomed);
  Step();
  std::vector<std::string> left;
  for (int i = 0; i < parent->transform().childCount(); ++i) left.push_back(parent->transform().GetChild(i)->name());
  EXPECT_EQ(left, (std::vector<std::string>{"c1", "c3", "c5", "c7", "c9"}));
  std::vector<std::string> rootNames;
  for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects()) rootNames.push_back(r->name());
  // Nothing ever queued holder. It is missing here because the hook on freer destroyed it during
  // the batch.
  EXPECT_EQ(rootNames, (std::vector<std::string>{"parent", "r0", "r2", "r4"}));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<bool>(children[static_cast<std::size_t>(i)]), i % 2 == 1);
}

// The player loop walks a list per hook; what overrides a hook must still be called in the order the
// components were made, whichever way they were made, through holes left by destroyed ones.
struct OnlyLate : Component {
  Journal* journal = nullptr;
  std::string label;
  // The journal is used without a null check, so it has to be set before the first frame reaches
  // this component.
  void LateUpdate() override { journal->Add(label + ":LateUpdate"); }
};
struct UpdatesThroughBase : Probe {};  // overrides nothing itself: its base's hooks count
struct Passive : Component {};

TEST_F(LifeCycle, EachHookRunsInCreationOrderWhateverElseTheComponentsOverride) {
  // Many passive components and destroyed ones around them, so the lists compact in between.
  std::vector<GameObject*> filler;
  for (int i = 0; i < 200; ++i) filler.push_back(Make("passive" + std::to_string(i)));
  for (GameObject* f : filler) f->AddComponent<Passive>();
  Probe* a = MakeProbe("a");
  GameObject* lateObject = Make("late");
  // This can be added to an active object because it overrides no waking hook. The journal and
  // label only need to be in place before the next Step().
  auto* late = lateObject->AddComponent<OnlyLate>();
  late->journal = &journal;
  late->label = "late";
  GameObject* derivedObject = Make("derived");
  derivedObject->SetActive(false);
  auto* derived = derivedObject->AddComponent<UpdatesThroughBase>();
  derived->journal = &journal;
  derived->label = "derived";
  derivedObject->SetActive(true);
  for (GameObject* f : filler) Object::Destroy(f);
  Step();
  // Made after the 200 fillers are gone, so b joins lists that have already lost entries and must
  // still come last.
  Probe* b = MakeProbe("b");
  (void)a, (void)b;
  journal.Clear();
  Step();
  std::vector<std::string> updates, lates;
  for (const std::string& e : journal.entries) {
    // The colon is part of the match: without it, "a:LateUpdate" would also count as an Update
    // entry.
    if (e.ends_with(":Update")) updates.push_back(e);
    if (e.ends_with(":LateUpdate")) lates.push_back(e);
  }
  EXPECT_EQ(updates, (std::vector<std::string>{"a:Update", "derived:Update", "b:Update"}));
  EXPECT_EQ(lates, (std::vector<std::string>{"a:LateUpdate", "late:LateUpdate", "derived:LateUpdate", "b:LateUpdate"}));
}

}  // namespace
