// Scene loading: the sample scene's kind of content scaled to N objects (each with a child, a
// ContentSample with references, a record and a scene event; every tenth a prefab instance), loaded
// through the build list: parse, build asleep, resolve, wake, and unload of the scene before.
// At 250 and 10,000 objects, load and unload timed apart (goals: 250 objects load in at most 2 ms;
// the time per object at 10,000 within 1.2x of that at 250, load and unload alike).
//
// Floors, each in the same program: reading the text into the loader's own tree alone (JsonDoc),
// the same text with the JSON library alone (its peer, and what loads once parsed with), and the
// same objects placed by code (BM_PlaceByCode and BM_RemovePlaced: the engine's own cost of
// creating and waking them, and of destroying them, with no file at all; their time per object at
// 10,000 against 250 is how much of a large scene's growth is memory rather than reading).
//
//   build-release/bench/content_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RatioReporter.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentSample.h"
#include "platform/content/JsonDoc.h"
#include "platform/core/Core.h"

namespace {

namespace fs = std::filesystem;

std::string SceneText(int n) {
  std::ostringstream s;
  s << "// generated: " << n << " objects\n{\"objects\": [\n";
  for (int i = 0; i < n; ++i) {
    if (i) s << ",\n";
    // append, not "o" + ...: GCC 12 reports a false -Wrestrict on that form in release builds.
    const std::string id = std::string("o").append(std::to_string(i));
    s << "{\"id\": \"" << id << "\", ";
    if (i % 10 == 0) {
      s << "\"prefab\": \"prefabs/bench_coin\", \"name\": \"Coin" << i << "\", \"transform\": {\"position\": [" << i
        << ", 0, 0]}, \"components\": [{\"type\": \"ContentSample\", \"_partner\": \"@o" << i / 2 << "\"}]}";
      continue;
    }
    s << "\"name\": \"Obj" << i << "\", \"transform\": {\"position\": [" << i << ", 0, 0], \"rotation\": [0, "
      << i % 360 << ", 0]},\n \"components\": [{\"type\": \"ContentSample\", \"_count\": " << i
      << ", \"_speed\": 1.5, \"_label\": \"obj\", \"_kind\": \"Medium\", \"_direction\": [0, 0, 1], "
         "\"_tint\": \"#FF8000FF\", \"_steps\": [1, 2, 3], \"_target\": \"@o"
      << (i + 1) % n << "\", \"_partner\": \"@o" << i / 2 << "\", \"_child\": \"@" << id
      << "/Child\", \"_settings\": \"asset:bench\", \"_record\": {\"_title\": \"r\", \"_values\": [1, 2]},"
         " \"_onDone\": [{\"target\": \"@"
      << id << ":ContentSample\", \"method\": \"SetCount\", \"arg\": 1}]}],\n"
      << " \"children\": [{\"name\": \"Child\", \"transform\": {\"position\": [0, 1, 0]}}]}";
  }
  s << "\n]}\n";
  return s.str();
}

struct BenchContent {
  fs::path dir;
  explicit BenchContent(int n) {
    std::string pattern = (fs::temp_directory_path() / "content-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    Write("build_list.json",
          R"({"scenes": [{"name": "empty", "scene": "scenes/empty"}, {"name": "bench", "scene": "scenes/bench"}]})");
    Write("scenes/empty.json", R"({"objects": []})");
    Write("assets/bench.json", R"({"type": "ContentSampleAsset", "_title": "bench", "_entries": [{"_title": "e"}]})");
    Write("prefabs/bench_coin.json", R"({"id": "c", "name": "Coin", "components": [{"type": "ContentSample",
        "_partner": "@c", "_child": "@c/Spark", "_settings": "asset:bench"}], "children": [{"name": "Spark"}]})");
    Write("scenes/bench.json", SceneText(n));
  }
  ~BenchContent() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }
};

// Each iteration loads build index 1 from the empty scene 0, then goes back to it; the load (parse
// or placing, build asleep, resolve, wake) and the unload are timed apart.
void TimeLoads(benchmark::State& state, engine::Engine& e, int n, bool timeLoad) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine::SceneManager::LoadScene(1);
    e.Tick(1.f / 60.f);
    auto t1 = Clock::now();
    if (engine::SceneManager::GetActiveScene().rootCount() != n) {
      state.SkipWithError(e.lastLoadError().c_str());
      break;
    }
    engine::SceneManager::LoadScene(0);
    e.Tick(1.f / 60.f);
    auto t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(timeLoad ? t1 - t0 : t2 - t1).count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void LoadAndUnload(benchmark::State& state, bool timeLoad) {
  const int n = static_cast<int>(state.range(0));
  BenchContent content(n);
  engine::Debug::SetStderrLevel(engine::LogLevel::Error);
  engine::Engine e;
  engine::content::BuildList::Install(content.dir.string());
  TimeLoads(state, e, n, timeLoad);
}

void BM_LoadScene(benchmark::State& state) { LoadAndUnload(state, true); }
void BM_UnloadScene(benchmark::State& state) { LoadAndUnload(state, false); }

// The objects of SceneText(n), made and set by code as the loader makes and sets them (names, a
// transform, a ContentSample with the same values, a child, every tenth a copy of the prefab; the
// references in a second pass), then woken and destroyed by the engine as a loaded scene is.
void PlaceByCode(int n) {
  using namespace engine;
  using content::ContentSample;
  content::AssetDatabase& db = content::AssetDatabase::Current();
  GameObject* coin = db.LoadPrefab("prefabs/bench_coin");
  auto* settings = db.Load<content::ContentSampleAsset>("bench");
  std::vector<GameObject*> objects(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject* go = nullptr;
    if (i % 10 == 0) {
      go = Instantiate(*coin);
      go->SetName("Coin" + std::to_string(i));
    } else {
      go = GameObject::Create("Obj" + std::to_string(i));
      go->transform().SetLocalRotation(Euler(Vector3(0, static_cast<float>(i % 360), 0)));
      auto* c = go->AddComponent<ContentSample>();
      c->_count = i;
      c->_speed = 1.5f;
      c->_label = "obj";
      c->_kind = content::ContentSampleKind::Medium;
      c->_direction = Vector3(0, 0, 1);
      c->_tint = Color(1.f, 128.f / 255.f, 0.f, 1.f);
      c->_steps = {1, 2, 3};
      c->_record._title = "r";
      c->_record._values = {1, 2};
      c->_onDone.calls.resize(1);
      c->_onDone.calls[0].method = "SetCount";
      c->_onDone.calls[0].arg = 1;
      GameObject::Create("Child", &go->transform())->transform().SetLocalPosition(Vector3(0, 1, 0));
    }
    go->transform().SetLocalPosition(Vector3(static_cast<float>(i), 0, 0));
    objects[static_cast<std::size_t>(i)] = go;
  }
  for (int i = 0; i < n; ++i) {
    GameObject* go = objects[static_cast<std::size_t>(i)];
    auto* c = go->GetComponent<ContentSample>();
    c->_partner = objects[static_cast<std::size_t>(i / 2)]->GetComponent<ContentSample>();
    if (i % 10 == 0) continue;
    c->_target = objects[static_cast<std::size_t>((i + 1) % n)];
    c->_child = go->transform().Find("Child");
    c->_settings = settings;
    c->_onDone.calls[0].target = c;
  }
}

void PlaceAndRemove(benchmark::State& state, bool timeLoad) {
  const int n = static_cast<int>(state.range(0));
  BenchContent content(n);
  engine::Debug::SetStderrLevel(engine::LogLevel::Error);
  engine::Engine e;
  engine::content::AssetDatabase::Current().SetRoot(content.dir.string());
  engine::SceneManager::SetBuildList({{"empty", nullptr}, {"bench", [n](engine::Scene) { PlaceByCode(n); }}});
  TimeLoads(state, e, n, timeLoad);
}

void BM_PlaceByCode(benchmark::State& state) { PlaceAndRemove(state, true); }
void BM_RemovePlaced(benchmark::State& state) { PlaceAndRemove(state, false); }

void BM_ParseQuick(benchmark::State& state) {
  const std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::content::JsonDoc doc(text, "bench.json");
    benchmark::DoNotOptimize(doc.root());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ParseJsonOnly(benchmark::State& state) {
  const std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, true, true);
    benchmark::DoNotOptimize(j);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LoadScene)->Arg(250)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_UnloadScene)->Arg(250)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ParseJsonOnly)->Arg(250)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseQuick)->Arg(250)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceByCode)->Arg(250)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_RemovePlaced)->Arg(250)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv,
                                     {{"BM_LoadScene", "BM_ParseQuick"}, {"BM_LoadScene", "BM_ParseJsonOnly"}},
                                     {{"BM_LoadScene/10000", "BM_LoadScene/250"},
                                      {"BM_UnloadScene/10000", "BM_UnloadScene/250"},
                                      {"BM_PlaceByCode/10000", "BM_PlaceByCode/250"},
                                      {"BM_RemovePlaced/10000", "BM_RemovePlaced/250"}});
}
