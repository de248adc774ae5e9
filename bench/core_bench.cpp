// Engine core costs: raising a hub event against a plain loop of std::function (the floor), hub
// subscriptions in bulk, and one frame of the player loop with 1,000 components whose Update does
// nothing.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "RatioReporter.h"
#include "platform/core/Core.h"

namespace {

// Each on a cache line of its own, as components are: a counter written by the callback must not sit
// in the line of the list the next raise reads (the hub's list is allocated right after the sinks).
struct alignas(64) Sink {
  int hits = 0;
  void OnEvent() { ++hits; }
};

// Both lists live at namespace scope, as every hub of the game is static: neither loop may keep the
// list in registers across the calls it makes.
engine::Event<> g_hub;
std::vector<std::function<void()>> g_functions;

void BM_HubRaise(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Sink> sinks(static_cast<std::size_t>(n));
  for (Sink& s : sinks) g_hub.Subscribe(&s, &Sink::OnEvent);
  for (auto _ : state) g_hub.Raise();
  g_hub.Clear();
  benchmark::DoNotOptimize(sinks.data());
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_FunctionVector(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Sink> sinks(static_cast<std::size_t>(n));
  for (Sink& s : sinks) g_functions.emplace_back([&s] { s.OnEvent(); });
  for (auto _ : state)
    for (auto& f : g_functions) f();
  g_functions.clear();
  benchmark::DoNotOptimize(sinks.data());
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_HubRaise)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_FunctionVector)->Arg(1)->Arg(10)->Arg(100);

// Subscribers that are components: each callback also checks that its target still exists.
struct Listener : engine::Component {
  int hits = 0;
  void OnEvent() { ++hits; }
  void OnEnable() override { g_hub.Subscribe(this, &Listener::OnEvent); }
  void OnDisable() override { g_hub.Unsubscribe(this, &Listener::OnEvent); }
};

void BM_HubRaiseComponents(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("listener")->AddComponent<Listener>();
  for (auto _ : state) g_hub.Raise();
  g_hub.Clear();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HubRaiseComponents)->Arg(1)->Arg(10)->Arg(100);

// Every list change replaces the whole list: n components subscribing in OnEnable, then leaving.
void BM_HubSubscribeInOnEnable(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  engine::GameObject* root = engine::GameObject::Create("listeners");
  root->SetActive(false);
  for (int i = 0; i < n; ++i) root->AddComponent<Listener>();
  for (auto _ : state) {
    root->SetActive(true);   // n subscriptions
    root->SetActive(false);  // n removals
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HubSubscribeInOnEnable)->Arg(10000)->Unit(benchmark::kMillisecond);

struct Idle : engine::Component {
  void Update() override {}
};

void BM_EngineFrame(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
  e.Tick(1.f / 60.f);  // Start runs once, outside the measurement
  for (auto _ : state) e.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFrame)->Arg(1000);

// The floor of a frame: the same components' Update called by a plain loop over their pointers.
void BM_VirtualUpdateLoop(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Component*> all;
  for (int i = 0; i < n; ++i) all.push_back(engine::GameObject::Create("idle")->AddComponent<Idle>());
  for (auto _ : state) {
    for (engine::Component* c : all) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VirtualUpdateLoop)->Arg(1000);

// A scene of components that override no frame hook: a frame should cost nothing per component.
struct Passive : engine::Component {};
void BM_EngineFramePassive(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("passive")->AddComponent<Passive>();
  e.Tick(1.f / 60.f);
  for (auto _ : state) e.Tick(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFramePassive)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv,
                                     {{"BM_HubRaise", "BM_FunctionVector"},
                                      {"BM_EngineFrame", "BM_VirtualUpdateLoop"},
                                      {"BM_EngineFramePassive", "BM_VirtualUpdateLoop"}});
}
