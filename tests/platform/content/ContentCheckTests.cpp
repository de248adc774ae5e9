// `lifegame check`: one line per file, a summary, and the exit code; no game code runs.
#include <gtest/gtest.h>

#include <sstream>

#include "ContentTestFolder.h"
#include "EngineTest.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentSample.h"
#include "platform/core/Core.h"
#include "platform/core/Reflection.h"

using namespace engine;
using namespace engine::content;
using content_test::ContentFolder;

namespace {
struct CheckWakeProbe : Component {
  static inline int wakes = 0;
  void Awake() override { ++wakes; }
};
}  // namespace

ENGINE_COMPONENT(CheckWakeProbe) {}

namespace {

using ContentCheck = testsupport::EngineTest;

TEST_F(ContentCheck, ReportsEachFileAndFailsOnAnyFaultWithoutWakingAnything) {
  ContentFolder folder;
  folder.Write("assets/good.json", R"({"type": "ContentSampleAsset", "_title": "fine"})");
  folder.Write("prefabs/thing.json", R"({"name": "Thing", "components": [{"type": "ContentSample"}]})");
  folder.Write("scenes/a_good.json",
               R"({"objects": [{"prefab": "prefabs/thing"}, {"name": "Plain", "components": [{"type": "CheckWakeProbe"}]}]})");
  folder.Write("scenes/bad.json", R"({"objects": [{"components": [{"type": "ContentSample", "_speed": "fast"}]}]})");
  folder.Write("scenes/notes.txt", "not content");
  const int rootsBefore = SceneManager::GetActiveScene().rootCount();

  std::ostringstream out;
  const int code = RunCheck(folder.dir(), out);
  const std::string d = folder.dir();
  EXPECT_EQ(out.str(), d + "/assets/good.json: ok\n" +                                                     //
                           d + "/prefabs/thing.json: ok\n" +                                               //
                           d + "/scenes/a_good.json: ok\n" +                                               //
                           d + "/scenes/bad.json: 1:56: /objects/0/components/0/_speed: expected a number, got \"fast\"\n"
                               "checked 4 files: 1 fault\n");
  EXPECT_EQ(code, 1);

  // The running engine saw nothing: no new objects in its scene, no component woke.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), rootsBefore);
  EXPECT_EQ(GameObject::Find("Plain"), nullptr);
  EXPECT_EQ(CheckWakeProbe::wakes, 0);
}

TEST(ContentCheckWithoutEngine, TheShippedContentPasses) {
  ASSERT_EQ(Engine::TryCurrent(), nullptr);
  std::ostringstream out;
  EXPECT_EQ(RunCheck(content_test::ShippedContent(), out), 0) << out.str();
  EXPECT_THAT(out.str(), ::testing::HasSubstr("scenes/sample.json: ok\n"));
  EXPECT_EQ(Engine::TryCurrent(), nullptr) << "the check's own engine is gone afterwards";
}

TEST(ContentCheckWithoutEngine, AMissingFolderIsAFault) {
  std::ostringstream out;
  EXPECT_EQ(RunCheck("/nonexistent/content", out), 1);
  EXPECT_EQ(out.str(), "/nonexistent/content: no such folder\n");
}

}  // namespace
