// Hostile content: nesting past the limit, oversized files, numbers out of range, text that would
// steer a terminal, and files or folders that can't be read. Each is a clear fault, never a crash.
#include <gtest/gtest.h>

#include <sstream>

#include "ContentTestFolder.h"
#include "EngineTest.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/content/JsonFile.h"

using namespace engine;
using namespace engine::content;
using content_test::ContentFolder;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// `levels` objects, each the only child of the one before: 2 JSON levels per object.
std::string NestedChildren(int levels) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// The pointer of the value at JSON level `level` of NestedChildren (the root is level 1): objects
// (odd levels) are entered by key, lists by index.
std::string NestedPointer(int level) {
  std::string p;
  for (int above = 1; above < level; ++above) p += above % 2 == 0 ? "/0" : above == 1 ? "/objects" : "/children";
  return p;
}

// The messages of these cases are plain ASCII but for what the file smuggles in.
bool PrintableAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

std::string LoadFault(const std::string& dir, const std::string& scene) {
  AssetDatabase db(dir);
  SceneData* into = Engine::Current().CreateDetachedScene("under test");
  try {
    db.BuildScene(scene, into);
  } catch (const ContentError& e) {
    EXPECT_TRUE(into->roots.empty()) << "nothing of the failed file stays";
    return e.what();
  }
  ADD_FAILURE() << "the load went through";
  return "";
}

TEST(JsonLimits, NestingUpToTheLimitParsesAndOneLevelMoreIsRefusedWithItsPointer) {
  const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_NO_THROW(ParseJson(nested(kMaxDepth), "f.json"));
  try {
    ParseJson(nested(kMaxDepth + 1), "f.json");
    ADD_FAILURE() << "accepted nesting past the limit";
  } catch (const ContentError& e) {
    std::string pointer;
    for (int i = 0; i < kMaxDepth; ++i) pointer += "/0";
    EXPECT_EQ(e.file(), "f.json");
    EXPECT_EQ(e.pointer(), pointer);
    EXPECT_EQ(e.reason(), "values nest deeper than the limit of 128 levels");
  }
  // Objects count the same, and their keys make the pointer.
  std::string objects;
  for (int i = 0; i <= kMaxDepth; ++i) objects += R"({"a/b": )";
  objects += "1" + std::string(kMaxDepth + 1, '}');
  try {
    ParseJson(objects, "f.json");
    ADD_FAILURE() << "accepted nesting past the limit";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.pointer(), StartsWith("/a~1b/a~1b/"));
  }
}

using ContentLimits = testsupport::EngineTest;

TEST_F(ContentLimits, DeepNestingIsAFaultNamingTheFileThePointerAndTheLimit) {
  ContentFolder folder;
  // About what once overflowed the stack: 10,000 nested objects, and an event argument 90,000 deep.
  folder.Write("scenes/children.json", NestedChildren(10'000));
  folder.Write("scenes/arg.json", R"({"objects": [{"id": "a", "components": [{"type": "ContentSample", "_onDone": [)"
                                  R"({"target": "@a", "method": "SetCount", "arg": )" +
                                      std::string(90'000, '[') + std::string(90'000, ']') + "}]}]}]}");
  const std::string children = LoadFault(folder.dir(), "scenes/children");
  EXPECT_EQ(children, folder.File("scenes/children.json") + ": " + NestedPointer(kMaxDepth + 1) +
                          ": values nest deeper than the limit of 128 levels");
  const std::string arg = LoadFault(folder.dir(), "scenes/arg");
  EXPECT_THAT(arg, StartsWith(folder.File("scenes/arg.json") + ": /objects/0/components/0/_onDone/0/arg/0/0/"));
  EXPECT_THAT(arg, HasSubstr(": values nest deeper than the limit of 128 levels"));
}

TEST_F(ContentLimits, AFileOverTheSizeLimitIsRefusedBeforeItIsRead) {
  ContentFolder folder;
  // A valid scene: one object whose name is a long string.
  const std::string head = R"({"objects": [{"name": ")";
  const std::string tail = "\"}]}";
  folder.Write("scenes/big.json", head + std::string(kMaxFileBytes + 1 - head.size() - tail.size(), 'n') + tail);
  folder.Write("scenes/fits.json", head + std::string(kMaxFileBytes - head.size() - tail.size(), 'n') + tail);
  EXPECT_EQ(LoadFault(folder.dir(), "scenes/big"),
            folder.File("scenes/big.json") + ": the file is larger than the limit of 8 MiB for a content file");
  AssetDatabase db(folder.dir());
  EXPECT_NO_THROW(db.BuildScene("scenes/fits", Engine::Current().CreateDetachedScene("fits")));
}

TEST_F(ContentLimits, ANumberOutOfRangeIsAFaultWithLineAndColumn) {
  ContentFolder folder;
  folder.Write("scenes/s.json", "{\"objects\": [\n  {\"layer\": 1e400}\n]}");
  EXPECT_EQ(LoadFault(folder.dir(), "scenes/s"),
            folder.File("scenes/s.json") + ": 2:13: /objects/0/layer: number out of range: 1e400");
}

TEST_F(ContentLimits, TextThatWouldSteerATerminalIsEscapedInTheMessage) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;  // what the message holds instead
  };
  const Case cases[] = {
      {"escaped control codes in a key", R"({"objects": [{"\u001b[2J": 1}]})", "unknown key '\\x1B[2J'"},
      {"a C1 control in a key", R"({"objects": [{"\u009b2J": 1}]})", "unknown key '\\u009B2J'"},
      {"a raw byte that is not UTF-8",
       "{\"objects\": [{\"\x9B"
       "2J\": 1}]}",
       "\\x9B"},
      {"a raw escape in a string", "{\"objects\": [{\"name\": \"\x1B[2J\"}]}", "control character U+001B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContentFolder folder;
    folder.Write("scenes/s.json", c.text);
    const std::string message = LoadFault(folder.dir(), "scenes/s");
    EXPECT_THAT(message, HasSubstr(c.shown));
    EXPECT_TRUE(PrintableAscii(message)) << message;
  }
}

TEST_F(ContentLimits, AChainOfFilesNeedingEachOtherIsBounded) {
  ContentFolder folder;
  // p0 holds an instance of p1, which holds one of p2, and so on, far past the bound.
  const int count = 200;
  for (int i = 0; i < count; ++i) {
    folder.Write("prefabs/p" + std::to_string(i) + ".json",
                 i + 1 < count ? R"({"children": [{"prefab": "prefabs/p)" + std::to_string(i + 1) + "\"}]}" : "{}");
  }
  AssetDatabase db(folder.dir());
  try {
    db.LoadPrefab("prefabs/p0");
    ADD_FAILURE() << "loaded a chain past the bound";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr("files need each other deeper than the limit of 32 (prefab:prefabs/p0 -> ... -> "
                                    "prefab:prefabs/p32)"));
  }
  EXPECT_EQ(db.loadedPrefabCount(), 0u);
  EXPECT_NO_THROW(db.LoadPrefab("prefabs/p" + std::to_string(count - 32)));
}

TEST_F(ContentLimits, PrefabCopiesCountTowardsTheObjectLimitOfAFile) {
  ContentFolder folder;
  // Each prefab holds two instances of the next: a few small files that would build 2^20 objects.
  const int count = 20;
  for (int i = 0; i < count; ++i) {
    const std::string next = "prefabs/p" + std::to_string(i + 1);
    folder.Write("prefabs/p" + std::to_string(i) + ".json",
                 i + 1 < count ? R"({"children": [{"prefab": ")" + next + R"("}, {"prefab": ")" + next + "\"}]}"
                               : "{}");
  }
  AssetDatabase db(folder.dir());
  try {
    db.LoadPrefab("prefabs/p0");
    ADD_FAILURE() << "built every copy";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(),
                HasSubstr(folder.File("prefabs/p2.json") + ": 1:41: /children/1: the file builds more than the "
                                                           "limit of 200000 objects (prefab copies included)"));
  }
  EXPECT_NO_THROW(db.LoadPrefab("prefabs/p3"));  // 2^17 - 1 objects: within the limit
}

TEST_F(ContentLimits, FilesAndFoldersThatCantBeReadAreFaultsOfTheirOwnAndTheCheckGoesOn) {
  namespace fs = std::filesystem;
  ContentFolder folder;
  const fs::path d = folder.path();
  folder.Write("scenes/a_good.json", R"({"objects": [{"name": "A"}]})");
  folder.Write("scenes/z_good.json", R"({"objects": []})");
  fs::create_symlink("loop.json", d / "scenes/loop.json");  // a link to itself
  fs::create_directories(d / "prefabs");
  fs::create_symlink(d / "prefabs", d / "prefabs/again");  // a linked folder is not followed
  fs::create_symlink("assets", d / "assets");              // a looping folder
  fs::create_symlink("build_list.json", d / "build_list.json");

  std::ostringstream out;
  EXPECT_EQ(RunCheck(folder.dir(), out), 1);
  const std::string loop = "Too many levels of symbolic links";
  EXPECT_EQ(out.str(), folder.File("build_list.json") + ": can't read the file: " + loop + "\n" +
                           folder.File("assets") + ": can't read the folder: " + loop + "\n" +
                           folder.File("scenes/a_good.json") + ": ok\n" + folder.File("scenes/loop.json") +
                           ": can't read the file: " + loop + "\n" + folder.File("scenes/z_good.json") + ": ok\n" +
                           "checked 5 files: 3 faults\n");

  // The folder itself looping: one line, exit 1.
  fs::create_symlink("self", d / "self");
  std::ostringstream self;
  EXPECT_EQ(RunCheck(folder.File("self"), self), 1);
  EXPECT_EQ(self.str(), folder.File("self") + ": can't read the folder: " + loop + "\n");
}

}  // namespace
