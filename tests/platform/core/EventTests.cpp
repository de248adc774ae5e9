/*
 * Tests the event list: the order of calls, which subscription a removal takes, changes made
 * during a raise, use from several threads, and targets that are engine objects. Handlers write
 * into a shared list, so one comparison shows who was called, in what order and with which value.
 * A raise walks the list as it stood at its start, and replaced lists are freed later, which is
 * why some tests free retired memory or step a frame between raises.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineTest.h"
#include "platform/core/Core.h"

using engine::Event;

namespace {

struct Listener {
  // Points to a list owned by the test and shared by its listeners, so the order between them can
  // be seen.
  std::vector<std::string>* calls;
  std::string name;
  Event<int>* hub = nullptr;
  void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
  void OnValueOther(int v) { calls->push_back(name + "*" + std::to_string(v)); }
  // Removes itself while the event is still calling it, so hub must be set for a listener that
  // uses this handler.
  void Leave(int v) {
    calls->push_back(name + "-leaves" + std::to_string(v));
    hub->Unsubscribe(this, &Listener::Leave);
  }
};

TEST(EventHub, RaiseWithNobodyListeningDoesNothing) {
  Event<int> e;
  e.Raise(1);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(EventHub, CallsInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  Event<int> e;
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnValue);
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
}

// The remaining order tells which of a's two equal entries went. Taking the last leaves a2, b2,
// a*2; taking the first would give b2, a*2, a2.
TEST(EventHub, UnsubscribeRemovesTheMostRecentEqualPairOnly) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  Event<int> e;
  e.Subscribe(&a, &Listener::OnValue);       // kept
  e.Subscribe(&b, &Listener::OnValue);       // kept
  e.Subscribe(&a, &Listener::OnValueOther);  // same target, other handler: not equal
  e.Subscribe(&a, &Listener::OnValue);       // removed
  e.Unsubscribe(&a, &Listener::OnValue);
  e.Unsubscribe(&b, &Listener::OnValueOther);  // never subscribed: nothing changes
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "a*2"}));
}

struct Remover {
  Event<int>* hub;
  Listener* victim;
  void Go(int) { hub->Unsubscribe(victim, &Listener::OnValue); }
};

TEST(EventHub, RemovalsDuringARaiseTakeEffectFromTheNextRaise) {
  std::vector<std::string> calls;
  Event<int> e;
  Listener a{&calls, "a", &e}, b{&calls, "b", &e};
  Remover r{&e, &b};
  e.Subscribe(&a, &Listener::Leave);  // a removes itself
  e.Subscribe(&r, &Remover::Go);      // r removes b, which comes later in this raise
  e.Subscribe(&b, &Listener::OnValue);
  e.Raise(1);
  // b is still called in the raise that removed it, as that raise goes on with the subscribers it
  // began with.
  EXPECT_EQ(calls, (std::vector<std::string>{"a-leaves1", "b1"}));
  calls.clear();
  e.Raise(2);
  EXPECT_TRUE(calls.empty());
  // Only r is left. Its handler runs again in the second raise and tries to remove b once more,
  // which changes nothing.
  EXPECT_EQ(e.Count(), 1u);
}

TEST(EventHub, FreeFunctionsAndKeyedCallables) {
  static int freeCalls = 0;
  Event<> e;
  // The unary plus turns the lambda into a plain function pointer, which can be compared when
  // unsubscribing. This works only without captures, hence the static counter.
  auto fn = +[] { ++freeCalls; };
  int keyed = 0;
  int owner = 0, key = 0;
  e.Subscribe(fn);
  // Lambdas cannot be compared with each other, so the two addresses stand for this one and are
  // given again to remove it.
  e.Subscribe(&owner, &key, [&] { ++keyed; });
  e.Raise();
  e.Unsubscribe(fn);
  e.Unsubscribe(&owner, &key);
  e.Raise();
  EXPECT_EQ(freeCalls, 1);
  EXPECT_EQ(keyed, 1);
}

// Members reached through a base part of the object or a virtual call land on the right object.
struct Counter {
  int base = 0;
};
struct Hearing {
  std::vector<int> heard;
  void On(int v) { heard.push_back(v); }
  virtual void Virtual(int v) { heard.push_back(-v); }
  virtual ~Hearing() = default;
};
struct Both : Counter, Hearing {
  void Virtual(int v) override { heard.push_back(100 + v); }
};

TEST(EventHub, InheritedAndVirtualMembersCallTheRightObjectAndOverride) {
  Event<int> e;
  Both b;
  void (Both::*inherited)(int) = &Hearing::On;  // needs `this` moved to the Hearing part
  e.Subscribe(&b, inherited);
  Hearing* asBase = &b;
  e.Subscribe(asBase, &Hearing::Virtual);
  e.Raise(1);
  e.Unsubscribe(&b, inherited);
  e.Raise(2);
  e.Unsubscribe(asBase, &Hearing::Virtual);
  e.Raise(3);
  // Raise 1 reaches both handlers: On adds 1, and the override adds 101, where the base version
  // would add -1. After the first removal raise 2 adds just 102, and raise 3 finds nobody.
  EXPECT_EQ(b.heard, (std::vector<int>{1, 101, 102}));
  EXPECT_EQ(e.Count(), 0u);
}

TEST(EventHub, ConcurrentSubscriptionsAreNeverLost) {
  // The list is swapped whole by compare-and-swap: concurrent adds all land.
  Event<int> e;
  constexpr int kThreads = 4, kPerThread = 500;
  std::vector<std::thread> threads;
  // Sized in full before the threads start, so each element's address stays fixed and serves as a
  // distinct owner.
  std::vector<std::vector<int>> owners(kThreads, std::vector<int>(kPerThread));
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) e.Subscribe(&owners[t][i], nullptr, [](int) {});
    });
  for (auto& th : threads) th.join();
  // 4 threads times 500 is 2000. A plain read, copy and write back could drop an entry when two
  // threads overlap, and the count would fall short.
  EXPECT_EQ(e.Count(), static_cast<std::size_t>(kThreads * kPerThread));
}

TEST(EventHub, RaisesOnTheMainThreadWhileOtherThreadsSubscribeAndLeave) {
  // The main thread raises and ends frames (freeing replaced lists) while two threads churn.
  Event<int> e;
  std::atomic<int> heard{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  std::vector<int> keys(2);
  // Each thread subscribes and removes under its own key, so neither can take out the other's
  // entry and the list must end empty.
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        e.Subscribe(&keys[t], &keys[t], [&heard](int) { heard.fetch_add(1, std::memory_order_relaxed); });
        e.Unsubscribe(&keys[t], &keys[t]);
      }
    });
  // The joins happen on a separate thread because the main thread has to keep raising and freeing
  // until both workers are done.
  std::thread watcher([&] {
    for (auto& th : threads) th.join();
    done = true;
  });
  while (!done) {
    e.Raise(1);
    engine::detail::FreeRetiredEventMemory();
  }
  watcher.join();
  engine::detail::FreeRetiredEventMemory();
  EXPECT_EQ(e.Count(), 0u);
}

// --- callbacks whose target is an engine object ---

Event<int> g_hub;

struct Hearer : engine::Component {
  std::vector<std::string>* calls = nullptr;
  std::string label;
  // Tested before use, so a hearer without a victim, or whose victim is already destroyed, only
  // records its call.
  engine::Ref<engine::GameObject> victim;  // destroyed at once when this one hears the event
  void OnValue(int v) {
    calls->push_back(label + std::to_string(v));
    if (victim) engine::Object::DestroyImmediate(victim.get());
  }
};

class EventHubObjects : public testsupport::EngineTest {
 protected:
  Hearer* MakeHearer(const std::string& label) {
    auto* h = Make(label)->AddComponent<Hearer>();
    h->calls = &calls;
    h->label = label;
    return h;
  }
  // The hub is global and outlives each test. It is emptied before the engine goes down, so no
  // entry for a destroyed component is carried into the next test.
  void TearDown() override {
    g_hub.Clear();
    testsupport::EngineTest::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(EventHubObjects, ASubscriberDestroyedEarlierInTheSameRaiseIsNotCalled) {
  Hearer* a = MakeHearer("a");
  Hearer* b = MakeHearer("b");
  Hearer* c = MakeHearer("c");
  a->victim = &b->gameObject();  // a destroys b before b's turn
  for (Hearer* h : {a, b, c}) g_hub.Subscribe(h, &Hearer::OnValue);
  g_hub.Raise(1);
  // b is in the list the raise began with, yet it is skipped because its object is gone. That
  // differs from a mere removal, which takes effect only from the next raise.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
}

TEST_F(EventHubObjects, ASubscriberDestroyedWithoutUnsubscribingIsNeverCalledAndLeavesTheList) {
  Hearer* a = MakeHearer("a");
  Hearer* b = MakeHearer("b");
  g_hub.Subscribe(a, &Hearer::OnValue);
  g_hub.Subscribe(b, &Hearer::OnValue);
  // A callable named by a component is silenced with it too.
  int keyed = 0;
  // The component is the owner here, so the callable ends with b although it never touches it.
  g_hub.Subscribe(b, &keyed, [&keyed](int) { ++keyed; });
  engine::Object::Destroy(&b->gameObject());
  g_hub.Raise(1);  // b is still there until the end of the frame
  Step();
  g_hub.Raise(2);
  g_hub.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "a3"}));
  EXPECT_EQ(keyed, 1);
  // Three entries were made, one for a and two for b; b's go without any Unsubscribe call.
  EXPECT_EQ(g_hub.Count(), 1u) << "the dead callbacks leave the list";
}

// Each call adds and removes 50 entries, which changes the list 100 times while the outer raise is
// still on it. If a list were freed too early, the step from first to second would read freed
// memory.
TEST_F(EventHubObjects, ListsReplacedDuringARaiseStayReadableUntilItEnds) {
  // Subscribing and unsubscribing from inside a raise replaces the list the raise is walking.
  struct Churn : engine::Component {
    int heard = 0;
    void OnValue(int) {
      ++heard;
      for (int i = 0; i < 50; ++i) g_hub.Subscribe(this, &Churn::Other);
      for (int i = 0; i < 50; ++i) g_hub.Unsubscribe(this, &Churn::Other);
    }
    void Other(int) {}
  };
  auto* first = Make("first")->AddComponent<Churn>();
  auto* second = Make("second")->AddComponent<Churn>();
  g_hub.Subscribe(first, &Churn::OnValue);
  g_hub.Subscribe(second, &Churn::OnValue);
  g_hub.Raise(1);
  Step();
  g_hub.Raise(2);
  EXPECT_EQ(first->heard, 2);
  EXPECT_EQ(second->heard, 2);
  // The additions and removals balance, so only the two original subscriptions remain.
  EXPECT_EQ(g_hub.Count(), 2u);
}

}  // namespace
