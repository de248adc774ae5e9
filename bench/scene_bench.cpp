// A scene's whole life at scale: loading n objects (half roots, half their children, each with a
// component running a coroutine, and a static collider on every root if asked), running frames in which a
// quarter of the roots are destroyed one by one, and unloading the rest. The time per object should
// not grow with n: compare /10000 with /20000.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"

namespace {

struct Worker : engine::Component {
  int frames = 0;
  engine::Coroutine Tick() {
    for (;;) {
      ++frames;
      co_await engine::NextFrame{};
    }
  }
  void Start() override { StartCoroutine(Tick()); }
};

void BuildScene(int n, bool colliders) {
  for (int i = 0; i < n / 2; ++i) {
    engine::GameObject* root = engine::GameObject::Create("root");
    root->AddComponent<Worker>();
    if (colliders) root->AddComponent<engine::BoxCollider>();
    root->transform().SetPosition({static_cast<float>(i % 100) * 2.f, 0.f, static_cast<float>(i / 100) * 2.f});
    engine::GameObject::Create("child", &root->transform())->AddComponent<Worker>();
  }
}

void BM_SceneLifeCycle(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  const int n = static_cast<int>(state.range(0));
  const bool colliders = state.range(1) != 0;
  engine::SceneManager::SetBuildList(
      {{"empty", nullptr}, {"big", [n, colliders](engine::Scene) { BuildScene(n, colliders); }}});
  const float dt = 1.f / 60.f;
  for (auto _ : state) {
    engine::SceneManager::LoadScene(1);
    e.Tick(dt);  // builds and wakes the scene
    e.Tick(dt);  // Start: the coroutines begin
    std::vector<engine::GameObject*> roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
    for (std::size_t i = 0; i < roots.size(); i += 4) engine::Object::Destroy(roots[i]);
    e.Tick(dt);  // the destroys happen at its end
    for (int f = 0; f < 5; ++f) e.Tick(dt);
    engine::SceneManager::LoadScene(0);
    e.Tick(dt);  // unloads the rest
  }
  state.SetItemsProcessed(state.iterations() * n);
}
// Second argument: whether the roots carry colliders (the physics library's own costs come in).
BENCHMARK(BM_SceneLifeCycle)
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({10000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
