// Cost of the tween update against its floor and a peer, at 100, 1,000 and 10,000 running tweens:
// - BM_TweenUpdate: float tweens made by tween::To (a getter and a setter on a value), endless yoyo
//   loops, advanced by the tween manager's update once per frame;
// - BM_PlainEaseLoop (the floor): the same work done by hand, one struct per value: advance a clock,
//   fold it into a yoyo, ease it, store the result;
// - BM_Tweeny (the peer): the same values tweened by the tweeny library, turned round at each end.
// The ratios printed at the end compare each size with its floor and its peer (goal: at most 1.5x the
// floor, below 1x tweeny).
//
//   build-release/bench/tween_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace {

constexpr float kDt = 1.f / 60.f;

float Duration(int i) { return 1.f + 0.0001f * static_cast<float>(i); }

void BM_TweenUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  std::vector<float> values(static_cast<std::size_t>(n), 0.f);
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    engine::tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, Duration(i))
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
  }
  eng.Tick(kDt);  // the first update reads the start values; deltaTime stays 1/60 s
  engine::tween::TweenManager& manager = engine::tween::TweenManager::Get();
  for (auto _ : state) {
    manager.Update();
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainEaseLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  struct Plain {
    double position = 0;
    float duration, start = 0, change = 1;
  };
  std::vector<Plain> items(static_cast<std::size_t>(n));
  std::vector<float> values(static_cast<std::size_t>(n), 0.f);
  for (int i = 0; i < n; ++i) items[static_cast<std::size_t>(i)].duration = Duration(i);
  for (auto _ : state) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      Plain& p = items[i];
      p.position += kDt;
      const double loops = p.position / p.duration;
      const auto loop = static_cast<long long>(loops);
      double t = loops - static_cast<double>(loop);
      if (loop % 2 == 1) t = 1.0 - t;
      values[i] = p.start + p.change * engine::tween::Evaluate(engine::tween::Ease::OutQuad, static_cast<float>(t));
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_Tweeny(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(static_cast<std::size_t>(n));
  std::vector<float> values(static_cast<std::size_t>(n), 0.f);
  for (int i = 0; i < n; ++i)
    tweens.push_back(
        tweeny::from(0.f).to(1.f).during(static_cast<int>(Duration(i) * 1000.f)).via(tweeny::easing::quadraticOut));
  constexpr auto kDtMs = static_cast<std::int32_t>(kDt * 1000.f);
  for (auto _ : state) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
      tweeny::tween<float>& t = tweens[i];
      values[i] = t.step(kDtMs, true);
      // A yoyo: turn round at either end.
      if (t.progress() >= 1.f)
        t.backward();
      else if (t.progress() <= 0.f)
        t.forward();
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainEaseLoop)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Tweeny)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv,
                                     {{"BM_TweenUpdate", "BM_PlainEaseLoop"}, {"BM_TweenUpdate", "BM_Tweeny"}});
}
