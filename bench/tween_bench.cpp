// Cost of the tween update: 10,000 running float tweens advanced once per frame, against the floor of
// the same work done by hand (one easing call and one store per value). Reports ns per tween per frame
// and the ratio to the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kTweens = 10'000;
constexpr float kDt = 1.f / 60.f;
using Clock = std::chrono::steady_clock;

// Endless yoyo loops keep every tween running however many frames the benchmark takes.
void BM_TweenUpdate(benchmark::State& state) {
  engine::Engine eng;
  std::vector<float> values(kTweens, 0.f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    engine::tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f + 0.0001f * static_cast<float>(i))
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
  }
  eng.Tick(kDt);  // the first update reads the start values
  for (auto _ : state) {
    eng.Tick(kDt);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// An empty engine frame, to take the player loop's own cost out of the figure.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine eng;
  for (auto _ : state) eng.Tick(kDt);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The floor: per value, advance a clock, fold it into a yoyo, ease it and store the result.
void BM_PlainEaseLoop(benchmark::State& state) {
  struct Plain {
    double position = 0;
    float duration, start = 0, change = 1;
  };
  std::vector<Plain> items(kTweens);
  std::vector<float> values(kTweens, 0.f);
  for (int i = 0; i < kTweens; ++i) items[static_cast<std::size_t>(i)].duration = 1.f + 0.0001f * static_cast<float>(i);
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
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainEaseLoop)->Unit(benchmark::kMicrosecond);

// Both in one run, so the ratio comes from the same machine state.
void BM_TweenVsFloorRatio(benchmark::State& state) {
  engine::Engine eng;
  std::vector<float> values(kTweens, 0.f), floor(kTweens, 0.f);
  std::vector<double> positions(kTweens, 0.0);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    engine::tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f).SetLoops(-1, engine::tween::LoopType::Yoyo);
  }
  eng.Tick(kDt);
  double tweenNs = 0, floorNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    eng.Tick(kDt);
    auto t1 = Clock::now();
    for (std::size_t i = 0; i < floor.size(); ++i) {
      positions[i] += kDt;
      const auto loop = static_cast<long long>(positions[i]);
      double t = positions[i] - static_cast<double>(loop);
      if (loop % 2 == 1) t = 1.0 - t;
      floor[i] = engine::tween::Evaluate(engine::tween::Ease::OutQuad, static_cast<float>(t));
    }
    benchmark::DoNotOptimize(floor.data());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    tweenNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    floorNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["tween_ns_per_tween"] = tweenNs / frames / kTweens;
  state.counters["floor_ns_per_tween"] = floorNs / frames / kTweens;
  state.counters["ratio"] = floorNs > 0 ? tweenNs / floorNs : 0.0;
}
BENCHMARK(BM_TweenVsFloorRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
