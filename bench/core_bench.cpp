// Engine core costs: raising a hub event against a plain loop of std::function (the floor), and one
// frame of the player loop with 1,000 components whose Update does nothing.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "RatioReporter.h"
#include "platform/core/Core.h"

namespace {

struct Sink {
  int hits = 0;
  void OnEvent() { ++hits; }
};

void BM_HubRaise(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Sink> sinks(static_cast<std::size_t>(n));
  engine::Event<> hub;
  for (Sink& s : sinks) hub.Subscribe(&s, &Sink::OnEvent);
  for (auto _ : state) hub.Raise();
  benchmark::DoNotOptimize(sinks.data());
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_FunctionVector(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Sink> sinks(static_cast<std::size_t>(n));
  std::vector<std::function<void()>> list;
  for (Sink& s : sinks) list.emplace_back([&s] { s.OnEvent(); });
  for (auto _ : state)
    for (auto& f : list) f();
  benchmark::DoNotOptimize(sinks.data());
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_HubRaise)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_FunctionVector)->Arg(1)->Arg(10)->Arg(100);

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

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv, {{"BM_HubRaise", "BM_FunctionVector"}});
}
