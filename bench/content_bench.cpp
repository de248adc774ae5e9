// Scene loading: the sample scene's kind of content scaled to N objects (each with a child, a
// ContentSample with references, a record and a scene event; every tenth a prefab instance), loaded
// through the build list: parse, build asleep, resolve, wake, and unload of the scene before.
// Time per iteration is ms per load; the floor beside it is parsing the same text with the JSON
// library alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/content/AssetDatabase.h"
#include "platform/content/BuildList.h"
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
    Write("build_list.json", R"({"scenes": [{"name": "bench", "scene": "scenes/bench"}]})");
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

void BM_LoadScene(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BenchContent content(n);
  engine::Debug::SetStderrLevel(engine::LogLevel::Error);
  engine::Engine e;
  engine::content::BuildList::Install(content.dir.string());
  for (auto _ : state) {
    engine::SceneManager::LoadScene(0);
    e.Tick(1.f / 60.f);
    if (engine::SceneManager::GetActiveScene().rootCount() != n) {
      state.SkipWithError(e.lastLoadError().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ParseJsonOnly(benchmark::State& state) {
  const std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, true, true);
    benchmark::DoNotOptimize(j);
  }
}

BENCHMARK(BM_LoadScene)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseJsonOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
