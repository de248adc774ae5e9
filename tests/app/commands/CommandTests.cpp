// `lifegame check` and `lifegame prefs` on broken folders and saves: one line per fault, the right
// exit code, and reading commands that leave every byte as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "CheckCommand.h"
#include "PrefsCommand.h"
#include "PrefsTestFolder.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::Snapshot;
using testsupport::TempFolder;
using ::testing::HasSubstr;

// What a command printed, and its exit code.
struct Ran {
  int code;
  std::string out;
  std::string err;
};

template <class F>
Ran Capture(F&& command) {
  std::ostringstream out, err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  const int code = command();
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {code, out.str(), err.str()};
}

Ran Prefs(const std::string& saveDir, std::vector<std::string> words, engine::PrefsOptions options = {}) {
  app::PrefsRequest r;
  r.saveDir = saveDir;
  r.action = words.front();
  r.args.assign(words.begin() + 1, words.end());
  r.store = options;
  return Capture([&] { return app::RunPrefs(r); });
}

TEST(CheckCommand, LinkLoopsAtTheTablesAndTheSettingsAreFaultsOfTheirOwnLines) {
  TempFolder folder;
  folder.Write("scenes/a.json", R"({"objects": []})");
  fs::create_symlink("localization", folder.path() / "localization");
  fs::create_directories(folder.path() / "settings");
  fs::create_symlink("build.json", folder.path() / "settings/build.json");
  const Ran run = Capture([&] { return app::RunCheck(folder.dir()); });
  const std::string loop = "Too many levels of symbolic links\n";
  EXPECT_EQ(run.out, folder.File("scenes/a.json") + ": ok\n" + folder.File("localization") + ": can't read the folder: " +
                         loop + folder.File("settings/build.json") + ": can't read the file: " + loop +
                         "checked 3 files: 2 faults\n");
  EXPECT_EQ(run.code, 1);

  fs::create_symlink("self", folder.path() / "self");
  const Ran self = Capture([&] { return app::RunCheck(folder.File("self")); });
  EXPECT_EQ(self.out, folder.File("self") + ": can't read the folder: " + loop);
  EXPECT_EQ(self.code, 1);
}

TEST(CheckCommand, SettingsFaultsGiveTheLineAndColumnAndNeverTheValue) {
  TempFolder folder;
  folder.Write("settings/build.json", "{\n  \"mediation\": {\"sdk_key\": 1e400}\n}");
  const Ran run = Capture([&] { return app::RunCheck(folder.dir()); });
  EXPECT_EQ(run.out, folder.File("settings/build.json") + ": 2:28: /mediation/sdk_key: a number out of range\n" +
                         "checked 1 file: 1 fault\n");
  EXPECT_EQ(run.code, 1);
}

using prefs_test::LeaveACrashedRun;

TEST(PrefsCommand, ListAndGetChangeNothingOnDiskAndPrintOnlyPrintableText) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  LeaveACrashedRun(file);
  const auto before = Snapshot(folder.path());
  ASSERT_EQ(before.size(), 3u);

  const Ran list = Prefs(folder.dir(), {"list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, "level\tint\t7\nname\tstring\tAnn\n");
  const Ran get = Prefs(folder.dir(), {"get", "level"});
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.out, "7\n");
  EXPECT_TRUE(Snapshot(folder.path()) == before) << "reading changed the save";

  // What a save holds is printed so that it can't steer the terminal.
  TempFolder hostile;
  ASSERT_EQ(Prefs(hostile.dir(), {"set", "\x1B[2Jkey", "string", "Ann\x9B"}).code, 0);
  EXPECT_EQ(Prefs(hostile.dir(), {"list"}).out, "\\x1B[2Jkey\tstring\tAnn\\x9B\n");

  // An empty file stays an empty file.
  TempFolder empty;
  testsupport::WriteFile(empty.path() / "prefs.db", "");
  EXPECT_EQ(Prefs(empty.dir(), {"list"}).code, 0);
  const Ran missing = Prefs(empty.dir(), {"get", "level"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "no key 'level' in " + empty.File("prefs.db") + "\n");
  EXPECT_EQ(Snapshot(empty.path()), (std::map<std::string, std::string>{{"prefs.db", ""}}));
}

TEST(PrefsCommand, AFailedSetIsOneAttemptAndOneMessage) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  ASSERT_EQ(Prefs(folder.dir(), {"set", "a", "int", "1"}).code, 0);
  engine::PrefsOptions quick;
  quick.lockWait = std::chrono::milliseconds(10);
  {
    prefs_test::LockHolder other(file);
    ASSERT_TRUE(other.locked());
    const Ran set = Prefs(folder.dir(), {"set", "a", "int", "2"}, quick);
    EXPECT_EQ(set.code, 1);
    EXPECT_EQ(set.err, "lifegame prefs: preference store " + file +
                           " could not be saved: another program holds its lock\n");
  }
  EXPECT_EQ(Prefs(folder.dir(), {"get", "a"}).out, "1\n");

  // A save that is not exactly a store is refused, named, and left as it was.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const auto before = Snapshot(folder.path());
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"set", "b", "int", "2"}, {"list"}, {"delete", "a"}, {"reset"}}) {
    const Ran run = Prefs(folder.dir(), words);
    EXPECT_EQ(run.code, 1) << words.front();
    EXPECT_EQ(run.err, "lifegame prefs: preference store " + file +
                           " is not a valid store: it holds trigger 'wipe', which is not the store's own\n");
  }
  EXPECT_TRUE(Snapshot(folder.path()) == before);
}

}  // namespace
