// One frame of the weighing level (content/scenes/weighing) with a crowd of 130 followers running in
// formation: the whole game frame (player loop, the crowd's formation pull, the gates' checks, the
// physics step with every follower's collider, the HUD), against the same scene's frame with the
// followers removed. Each iteration is one frame of 1/60 s; the character is put back at the start of
// the road before each frame, so the level stays in the same state however long the run.
//
// Also counted: heap allocations per frame (a counting operator new), which in this steady state
// should be none.
#include <benchmark/benchmark.h>

#include <vector>

#include "CountingNew.h"
#include "RatioReporter.h"
#include "app/host/GameHost.h"
#include "platform/core/Core.h"
#include "runner/CrowdMaker.h"

namespace {

constexpr engine::Vector3 kStart{0.f, 0.f, 2.f};

// The weighing scene past its announcer, with `followers` in the crowd, settled into formation.
struct WeighingLevel {
  explicit WeighingLevel(int followers) {
    app::HostOptions o;
    o.contentRoot = LIFEGAME_CONTENT;
    host = std::make_unique<app::GameHost>(o);
    if (!host->LoadScene("weighing")) std::abort();
    host->Tick();
    // The announcer takes a tap after two seconds.
    for (int i = 0; i < 150; ++i) host->Tick();
    host->engine().SetPointer(true, {540, 960});
    host->Tick();
    host->engine().SetPointer(false, {540, 960});
    host->Tick();
    crowd = engine::FindObjectOfType<CrowdMaker>();
    if (!crowd) std::abort();
    if (followers > crowd->Count()) crowd->UpdateCount(followers - crowd->Count());
    if (followers == 0) {
      const std::vector<engine::Ref<engine::GameObject>> gone = crowd->PlayersInCrowd();
      crowd->RemoveFromCrowd(crowd->Count());
      for (const auto& f : gone) engine::Object::Destroy(f.get());
    }
    for (int i = 0; i < 120; ++i) Frame();
  }
  void Frame() {
    crowd->transform().SetPosition(kStart);
    host->Tick();
  }
  std::unique_ptr<app::GameHost> host;
  CrowdMaker* crowd = nullptr;
};

void Run(benchmark::State& state, int followers) {
  WeighingLevel level(followers);
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = benchsupport::HeapAllocations();
    level.Frame();
    allocations += benchsupport::HeapAllocations() - before;
  }
  state.counters["followers"] = static_cast<double>(level.crowd->Count());
  // The level runs: game time flows (the announcer is gone) and the character is still on the road.
  state.counters["timeScale"] = engine::Time::timeScale();
  if (level.crowd->IsFinished()) state.SkipWithError("the run reached the finish line");
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations),
                                                      benchmark::Counter::kAvgIterations);
}

void BM_WeighingFrame(benchmark::State& state) { Run(state, 130); }
void BM_WeighingFrameWithoutFollowers(benchmark::State& state) { Run(state, 0); }

BENCHMARK(BM_WeighingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeighingFrameWithoutFollowers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv, {{"BM_WeighingFrame", "BM_WeighingFrameWithoutFollowers"}});
}
