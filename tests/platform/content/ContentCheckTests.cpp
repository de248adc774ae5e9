// `lifegame check`: one line per file, a summary, and the exit code; no game code runs.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ContentTestFolder.h"
#include "EngineTest.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentSample.h"
#include "platform/content/JsonFile.h"
#include "platform/core/Core.h"
#include "platform/core/Reflection.h"

using namespace engine;
using namespace engine::content;
using content_test::ContentFolder;

namespace {
// Counts Awake calls in a static, so the test can read the number after the checked objects are
// gone. Nothing resets the count, and the test expects exactly 0, so no other test in this program
// may wake this component.
struct CheckWakeProbe : Component {
  static inline int wakes = 0;
  void Awake() override { ++wakes; }
};
}  // namespace

// Registers the type under its own name, which lets a_good.json name it in "type"; the empty body
// declares no fields.
ENGINE_COMPONENT(CheckWakeProbe) {}

namespace {

using ContentCheck = testsupport::EngineTest;

// Writes five files and expects four to be counted, since notes.txt is not JSON. The fault's 1:56
// is the opening quote of the "_speed" key, not of its value: 55 characters of the line come
// before it.
TEST_F(ContentCheck, ReportsEachFileAndFailsOnAnyFaultWithoutWakingAnything) {
  ContentFolder folder;
  folder.Write("assets/good.json", R"({"type": "ContentSampleAsset", "_title": "fine"})");
  folder.Write("prefabs/thing.json", R"({"name": "Thing", "components": [{"type": "ContentSample"}]})");
  folder.Write(
      "scenes/a_good.json",
      R"({"objects": [{"prefab": "prefabs/thing"}, {"name": "Plain", "components": [{"type": "CheckWakeProbe"}]}]})");
  folder.Write("scenes/bad.json", R"({"objects": [{"components": [{"type": "ContentSample", "_speed": "fast"}]}]})");
  folder.Write("scenes/notes.txt", "not content");
  // Taken before the check runs, because the fixture's scene may already hold objects; only a
  // change would show a leak.
  const int rootsBefore = SceneManager::GetActiveScene().rootCount();

  std::ostringstream out;
  const int code = RunCheck(folder.dir(), out);
  const std::string d = folder.dir();
  EXPECT_EQ(out.str(), d + "/assets/good.json: ok\n" +        //
                           d + "/prefabs/thing.json: ok\n" +  //
                           d + "/scenes/a_good.json: ok\n" +  //
                           d +
                           "/scenes/bad.json: 1:56: /objects/0/components/0/_speed: expected a number, got \"fast\"\n"
                           "checked 4 files: 1 fault\n");
  EXPECT_EQ(code, 1);

  // The running engine saw nothing: no new objects in its scene, no component woke.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), rootsBefore);
  EXPECT_EQ(GameObject::Find("Plain"), nullptr);
  EXPECT_EQ(CheckWakeProbe::wakes, 0);
}

TEST_F(ContentCheck, AFaultThatStopsOtherFilesIsPrintedOnceAndTheOthersNameIt) {
  ContentFolder folder;
  folder.Write("assets/bad.json", "{\"type\": \"ContentSampleAsset\",\n \"_scale\": \"big\"}");
  folder.Write("prefabs/p.json", R"({"components": [{"type": "ContentSample", "_settings": "asset:bad"}]})");
  folder.Write("scenes/a.json", R"({"objects": [{"prefab": "prefabs/p"}]})");
  folder.Write("scenes/b.json", R"({"objects": [{"name": "B"}, {"prefab": "prefabs/p"}]})");
  folder.Write("scenes/c.json", R"({"objects": [{"layer": -1}]})");
  const std::string d = folder.dir();
  // The cause named is the deepest one. Scene a.json needs p.json, which needs bad.json, and both
  // lines point at bad.json. It is 2:2 because the second line of bad.json begins with a space.
  const std::string root = "(root cause: " + d + "/assets/bad.json: 2:2: /_scale, reported above)";

  std::ostringstream out;
  EXPECT_EQ(RunCheck(folder.dir(), out), 1);
  // Five faults come from two causes: the asset's _scale, which also stops p.json, a.json and
  // b.json, and the separate layer -1 in c.json.
  EXPECT_EQ(out.str(), d + "/assets/bad.json: 2:2: /_scale: expected a number, got \"big\"\n" + d +
                           "/prefabs/p.json: 1:43: /components/0/_settings: asset 'bad' failed to load " + root + "\n" +
                           d + "/scenes/a.json: 1:15: /objects/0/prefab: prefab 'prefabs/p' failed to load " + root +
                           "\n" + d + "/scenes/b.json: 1:30: /objects/1/prefab: prefab 'prefabs/p' failed to load " +
                           root + "\n" + d +
                           "/scenes/c.json: 1:15: /objects/0/layer: expected a layer number 0 to 31, got -1\n" +
                           "checked 5 files: 5 faults from 2 root causes\n");

  // For scripts: the same faults, one JSON object a line, and nothing else.
  std::ostringstream json;
  CheckOptions options;
  options.json = true;
  EXPECT_EQ(RunCheck(folder.dir(), json, {}, options), 1);
  std::istringstream lines(json.str());
  std::vector<Json> faults;
  for (std::string line; std::getline(lines, line);) faults.push_back(Json::parse(line));
  // Exactly five lines means the summary is left out in this mode.
  ASSERT_EQ(faults.size(), 5u) << json.str();
  // Comparing whole dumps also fails on an extra key, which looking up single keys would miss.
  EXPECT_EQ(faults[0].dump(), Json({{"file", d + "/assets/bad.json"},
                                    {"line", 2},
                                    {"column", 2},
                                    {"pointer", "/_scale"},
                                    {"message", "expected a number, got \"big\""}})
                                  .dump());
  EXPECT_EQ(faults[2]["message"], "prefab 'prefabs/p' failed to load " + root);
}

// Here a.json comes before the b.json it depends on, so there is no earlier line to refer to. The
// a.json line quotes the whole fault, b.json then prints it as its own, and the summary still
// counts one root cause.
TEST_F(ContentCheck, AFaultCausedByAFileCheckedLaterIsPrintedWholeTheFirstTime) {
  ContentFolder folder;
  folder.Write("prefabs/a.json", R"({"children": [{"prefab": "prefabs/b"}]})");
  folder.Write("prefabs/b.json", R"({"layer": 99})");
  std::ostringstream out;
  EXPECT_EQ(RunCheck(folder.dir(), out), 1);
  const std::string d = folder.dir();
  const std::string fault = d + "/prefabs/b.json: 1:2: /layer: expected a layer number 0 to 31, got 99";
  EXPECT_EQ(out.str(), d + "/prefabs/a.json: 1:16: /children/0/prefab: prefab 'prefabs/b' failed to load: " + fault +
                           "\n" + fault + "\nchecked 2 files: 2 faults from 1 root cause\n");
}

TEST(ContentCheckWithoutEngine, TheShippedContentPasses) {
  // An engine left over from another test would make the last expectation meaningless, so the test
  // stops here if there is one.
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  std::ostringstream out;
  EXPECT_EQ(RunCheck(content_test::ShippedContent(), out), 0) << out.str();
  EXPECT_THAT(out.str(), ::testing::HasSubstr("scenes/sample.json: ok\n"));
  EXPECT_EQ(Engine::TryCurrent(), nullptr) << "the check's own engine is gone afterwards";
}

// The missing folder gives exit code 1 and a single line, without the "checked N files" summary.
TEST(ContentCheckWithoutEngine, AMissingFolderIsAFault) {
  std::ostringstream out;
  EXPECT_EQ(RunCheck("/nonexistent/content", out), 1);
  EXPECT_EQ(out.str(), "/nonexistent/content: no such folder\n");
}

}  // namespace
