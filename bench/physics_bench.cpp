// One physics step of the crowd level's worst case: 150 kinematic followers walking forward through
// 100 trigger gates and pick-ups, with the contact callbacks they raise.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

struct Counter : engine::Component {
  int touches = 0;
  void OnTriggerEnter(engine::Collider&) override { ++touches; }
  void OnTriggerStay(engine::Collider&) override { ++touches; }
};

void BM_CrowdStep(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  using engine::Vector3;
  std::vector<engine::GameObject*> crowd;
  for (int i = 0; i < 150; ++i) {
    engine::GameObject* g = engine::GameObject::Create("follower");
    g->transform().SetPosition(Vector3{static_cast<float>(i % 10) * 0.6f - 3.f, 1.f, static_cast<float>(i / 10) * 0.6f});
    g->AddComponent<engine::CapsuleCollider>()->radius = 0.25f;
    g->AddComponent<engine::Rigidbody>()->isKinematic = true;
    g->AddComponent<Counter>();
    crowd.push_back(g);
  }
  for (int i = 0; i < 100; ++i) {
    engine::GameObject* g = engine::GameObject::Create("gate");
    g->transform().SetPosition(Vector3{static_cast<float>(i % 4) * 2.f - 3.f, 1.f, 2.f + static_cast<float>(i / 4) * 1.5f});
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {1.5f, 2.f, 0.5f};
  }
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  const float dt = 0.02f;
  world.Simulate(dt);
  float z = 0.f;
  for (auto _ : state) {
    // The crowd runs forward 10 units per second and loops back over the gates.
    z += 10.f * dt;
    if (z > 30.f) z = 0.f;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
      engine::Transform& t = crowd[i]->transform();
      Vector3 p = t.position();
      p.z = static_cast<float>(i / 10) * 0.6f + z;
      t.SetPosition(p);
    }
    world.Simulate(dt);
  }
  int touches = 0;
  for (engine::GameObject* g : crowd) touches += g->GetComponent<Counter>()->touches;
  state.counters["touches/step"] = benchmark::Counter(static_cast<double>(touches) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace
