// Physics of the crowd levels' worst case.
// - BM_CrowdStep: one physics step of 150 kinematic followers (capsules) walking forward through 100
//   trigger gates and pick-ups, with the contact callbacks they raise (goal: at most 100 us). Its floor,
//   BM_CrowdStepNoTriggers, is the same walk with no trigger in the world: what moving the bodies costs.
// - BM_CrowdFrame: a steady engine frame of 150 kinematic followers moved by a component and 40 trigger
//   boxes that count the overlaps, physics included; a counting operator new reports the heap
//   allocations per frame (goal: none). Its floor, BM_CrowdFrameNoColliders, is the same frame
//   with the followers moving and no collider anywhere.
//
//   build-release/bench/physics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <vector>

#include "CountingNew.h"
#include "RatioReporter.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Vector3;

struct Counter : engine::Component {
  int touches = 0;
  void OnTriggerEnter(engine::Collider&) override { ++touches; }
  void OnTriggerStay(engine::Collider&) override { ++touches; }
  void OnTriggerExit(engine::Collider&) override { ++touches; }
};

// --- the step ---

void CrowdStep(benchmark::State& state, bool triggers) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  std::vector<engine::GameObject*> crowd;
  for (int i = 0; i < 150; ++i) {
    engine::GameObject* g = engine::GameObject::Create("follower");
    g->transform().SetPosition(
        Vector3{static_cast<float>(i % 10) * 0.6f - 3.f, 1.f, static_cast<float>(i / 10) * 0.6f});
    g->AddComponent<engine::CapsuleCollider>()->radius = 0.25f;
    g->AddComponent<engine::Rigidbody>()->isKinematic = true;
    g->AddComponent<Counter>();
    crowd.push_back(g);
  }
  for (int i = 0; triggers && i < 100; ++i) {
    engine::GameObject* g = engine::GameObject::Create("gate");
    g->transform().SetPosition(
        Vector3{static_cast<float>(i % 4) * 2.f - 3.f, 1.f, 2.f + static_cast<float>(i / 4) * 1.5f});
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
  state.counters["touches/step"] = benchmark::Counter(static_cast<double>(touches) /
                                                      static_cast<double>(state.iterations()));
}

void BM_CrowdStep(benchmark::State& state) { CrowdStep(state, true); }
void BM_CrowdStepNoTriggers(benchmark::State& state) { CrowdStep(state, false); }
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdStepNoTriggers)->Unit(benchmark::kMicrosecond);

// --- the frame ---

// Walks forward 10 units a second in Update and loops back over the boxes.
struct Walker : engine::Component {
  float startZ = 0.f;
  void Update() override {
    Vector3 p = transform().position();
    p.z += 10.f * engine::Time::deltaTime();
    if (p.z > startZ + 20.f) p.z = startZ;
    transform().SetPosition(p);
  }
};

void CrowdFrame(benchmark::State& state, bool colliders) {
  engine::Debug::SetStderrEnabled(false);
  engine::Engine e;
  for (int i = 0; i < 150; ++i) {
    engine::GameObject* g = engine::GameObject::Create("follower");
    const float z = static_cast<float>(i / 10) * 0.6f;
    g->transform().SetPosition(Vector3{static_cast<float>(i % 10) * 0.6f - 3.f, 1.f, z});
    g->AddComponent<Walker>()->startZ = z;
    g->AddComponent<Counter>();
    if (!colliders) continue;
    g->AddComponent<engine::CapsuleCollider>()->radius = 0.25f;
    g->AddComponent<engine::Rigidbody>()->isKinematic = true;
  }
  for (int i = 0; colliders && i < 40; ++i) {
    engine::GameObject* g = engine::GameObject::Create("gate");
    g->transform().SetPosition(
        Vector3{static_cast<float>(i % 4) * 2.f - 3.f, 1.f, 2.f + static_cast<float>(i / 4) * 1.5f});
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {1.5f, 2.f, 0.5f};
    g->AddComponent<Counter>();
  }
  // Warm up: every pair the loop makes has been seen once, so what is left is the steady state.
  for (int i = 0; i < 300; ++i) e.Tick(1.f / 60.f);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = benchsupport::HeapAllocations();
    e.Tick(1.f / 60.f);
    allocations += benchsupport::HeapAllocations() - before;
  }
  int touches = 0;
  for (Counter* c : engine::FindObjectsOfType<Counter>()) touches += c->touches;
  state.counters["touches/frame"] = benchmark::Counter(static_cast<double>(touches),
                                                       benchmark::Counter::kAvgIterations);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations),
                                                      benchmark::Counter::kAvgIterations);
}

void BM_CrowdFrame(benchmark::State& state) { CrowdFrame(state, true); }
void BM_CrowdFrameNoColliders(benchmark::State& state) { CrowdFrame(state, false); }
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrameNoColliders)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(
      argc, argv, {{"BM_CrowdStep", "BM_CrowdStepNoTriggers"}, {"BM_CrowdFrame", "BM_CrowdFrameNoColliders"}});
}
