// `lifegame check` and `lifegame prefs` on broken folders and saves: one line per fault, the right
// exit code, and reading commands that leave every byte as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CheckCommand.h"
#include "PrefsCommand.h"
#include "PrefsTestFolder.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::Snapshot;
using ::testing::HasSubstr;
using testsupport::TempFolder;

// What a command printed, and its exit code.
struct Ran {
  int code;
  std::string out;
  std::string err;
};

// Points std::cout and std::cerr at local buffers while the command runs, and gives them their own
// back before returning: the local streams end with this function, so nothing may write to them
// afterwards. What a child process prints does not pass through here; Program reads that from a
// pipe.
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

// The first word is the action and the rest are its arguments, so `words` must not be empty:
// {"set", "a", "int", "1"} gives the action "set" with the arguments a, int and 1.
Ran Prefs(const std::string& saveDir, std::vector<std::string> words, engine::PrefsOptions options = {}) {
  app::PrefsRequest r;
  r.saveDir = saveDir;
  r.action = words.front();
  r.args.assign(words.begin() + 1, words.end());
  r.store = options;
  return Capture([&] { return app::RunPrefs(r); });
}

// Runs the program itself with `args` (standard error joined to the output).
Ran Program(const std::string& args) {
  // The code starts at -1, which a real exit code can't be, so a pipe that would not open is never
  // taken for a run that ended with 0.
  Ran r{-1, {}, {}};
  FILE* pipe = popen((std::string(LIFEGAME_PROGRAM) + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
  // pclose waits for the program and returns a wait status, from which the exit code has to be
  // taken. A program ended by a signal has no exit code and is given -1. The output is read to its
  // end first, so the program can't block on a full pipe.
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A final newline adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b". The tests that count lines rely on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CommandLine, AnUnknownCommandOrOptionNamesItselfTheNearestOneAndTheRealOnes) {
  struct Case {
    const char* args;
    const char* starts;  // the message, up to the list of real words
    const char* lists;   // a real word the list holds
  };
  for (const Case& c :
       {Case{"bogus", "lifegame: unknown command 'bogus'; the commands: ", "autoplay, check, prefs"},
        Case{"", "lifegame: name a command: ", "autoplay, check, prefs"},
        Case{"chek content", "lifegame: unknown command 'chek' (did you mean 'check'?); the commands: ", "schema"},
        Case{"autoplay --levle 3", "lifegame autoplay: unknown option '--levle' (did you mean '--levels'?); ",
             "--stop-at-missing"},
        Case{"check --jsn=1 content", "lifegame check: unknown option '--jsn' (did you mean '--json'?); ", "--json"},
        Case{"--verison", "lifegame: unknown option '--verison' (did you mean '--version'?); ", "--help"},
        // An option's value is not judged as a command.
        Case{"prefs --save bogus lst", "lifegame prefs: unknown action 'lst' (did you mean 'list'?)", "usage: "}}) {
    SCOPED_TRACE(c.args);
    // Runs the real program, since the wording and the exit code 2 come from how it reads its
    // command line, which a direct call to a command would pass by.
    const Ran run = Program(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.out, ::testing::StartsWith(c.starts));
    EXPECT_THAT(run.out, HasSubstr(c.lists));
    // The general sentence must not appear in any case, not even the one with no command at all.
    EXPECT_EQ(run.out.find("A subcommand is required"), std::string::npos);
  }
  // Values are not judged: a word that starts with '-' may be a negative number.
  TempFolder save;
  EXPECT_EQ(Program("prefs --save " + save.dir() + " set level int -5").code, 0);
  // This path starts with its folder, so the dash is only in its last part. The next run passes a
  // bare -odd, where the dash stands at the start of the word as an option's would.
  EXPECT_EQ(Program("prefs --save " + save.File("-odd") + " list").code, 0);
  EXPECT_EQ(Program("prefs --save -odd list").code, 0) << "an option's value is its own, whatever it starts with";
  const Ran version = Program("--version");
  EXPECT_EQ(version.code, 0);
  // MatchesRegex has to match the whole output, so the version line with its newline is all that
  // may be printed.
  EXPECT_THAT(version.out, ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+ \\(.+\\)\n"));
}

TEST(CommandLine, EveryHelpEndsWithItsExitCodesAndAnExample) {
  const Ran top = Program("--help");
  ASSERT_EQ(top.code, 0) << top.out;
  // The commands as the program lists them, so a new one is held to this too.
  std::vector<std::string> commands;
  bool listing = false;
  for (const std::string& line : Lines(top.out)) {
    // Names are read from the lines between this heading and the next empty one. Each starts after
    // two spaces and runs to the next space: in "  check  text" the search from 2 finds the space
    // at 7, and 7 - 2 gives the five letters of "check".
    if (line == "Subcommands:")
      listing = true;
    else if (line.empty())
      listing = false;
    else if (listing)
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  // If the heading or the layout of the list changed, the loop above would find no names and the
  // checks below would pass on the top help alone. The minimum makes that a failure.
  ASSERT_GE(commands.size(), 5u) << top.out;
  // The empty name stands for the program itself, so its own --help goes through the same checks.
  commands.insert(commands.begin(), "");
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const Ran help = Program(command + " --help");
    EXPECT_EQ(help.code, 0);
    std::vector<std::string> lines = Lines(help.out);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    const auto codes = std::find(lines.begin(), lines.end(), "Exit codes:");
    ASSERT_NE(codes, lines.end()) << help.out;
    // Each code a line of its own, 0 first and 2 (bad arguments) last, then the example, and nothing after.
    ASSERT_GE(lines.end() - codes, 6) << help.out;
    // Six lines are the least that hold the heading, two codes, the empty line, "Example:" and the
    // example. With exactly six, codes[1] is the first code and end()[-4] the line right after it,
    // so the places read here are all in range and below the heading.
    EXPECT_THAT(codes[1], ::testing::StartsWith("  0  "));
    EXPECT_THAT(lines.end()[-4], ::testing::StartsWith("  2  bad arguments"));
    EXPECT_EQ(lines.end()[-3], "");
    EXPECT_EQ(lines.end()[-2], "Example:");
    EXPECT_THAT(lines.end()[-1],
                ::testing::StartsWith("  lifegame " + (command.empty() ? std::string() : command + " ")));
  }
}

TEST(CheckCommand, JsonGivesOneObjectALineForEachFaultAndNothingElse) {
  TempFolder folder;
  folder.Write("scenes/a.json", R"({"objects": []})");
  // The name is one letter of two bytes, placed before the faulty key on the same line. The
  // expected column 17 is where "layer" starts when characters are counted; counted in bytes it
  // would be 18.
  folder.Write("scenes/b.json", "{\"objects\": [\n  {\"name\": \"\xD0\x96\", \"layer\": 40}]}");
  folder.Write("scenes/c.json", "{\"objects\": [\"\xFF\"]}");
  const Ran run = Capture([&] { return app::RunCheck(folder.dir(), true); });
  EXPECT_EQ(run.code, 1);
  const std::vector<std::string> lines = Lines(run.out);
  // Three files give two lines: a.json has no fault and so no line, and no closing count is
  // printed in this form, as it would not be JSON.
  ASSERT_EQ(lines.size(), 2u) << run.out;
  const nlohmann::json b = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(b, (nlohmann::json{{"file", folder.File("scenes/b.json")},
                               {"line", 2},
                               {"column", 17},
                               {"pointer", "/objects/0/layer"},
                               {"message", "expected a layer number 0 to 31, got 40"}}));
  // Whatever the file holds, each line is JSON (a byte that is not UTF-8 is replaced).
  const nlohmann::json c = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(c["file"], folder.File("scenes/c.json"));
  EXPECT_EQ(c["line"], 1);
  // The bad byte is inside an element that could not be read, so the pointer names the array
  // around it.
  EXPECT_EQ(c["pointer"], "/objects");
  EXPECT_THAT(c["message"].get<std::string>(), ::testing::StartsWith("bad JSON: "));
}

TEST(CheckCommand, LinkLoopsAtTheTablesAndTheSettingsAreFaultsOfTheirOwnLines) {
  TempFolder folder;
  folder.Write("scenes/a.json", R"({"objects": []})");
  // The link's target is its own name, looked up in the folder the link is in, so following it
  // never ends and the system gives up with the error expected below.
  fs::create_symlink("localization", folder.path() / "localization");
  fs::create_directories(folder.path() / "settings");
  fs::create_symlink("build.json", folder.path() / "settings/build.json");
  const Ran run = Capture([&] { return app::RunCheck(folder.dir()); });
  const std::string loop = "Too many levels of symbolic links\n";
  // The count takes in the scene, the folder of tables and the settings file. A folder that can't
  // be read counts as one file and one fault, and the check still goes on to what comes after it.
  EXPECT_EQ(run.out, folder.File("scenes/a.json") + ": ok\n" + folder.File("localization") +
                         ": can't read the folder: " + loop + folder.File("settings/build.json") +
                         ": can't read the file: " + loop + "checked 3 files: 2 faults\n");
  EXPECT_EQ(run.code, 1);

  fs::create_symlink("self", folder.path() / "self");
  // Here the folder to check is itself the loop. There is nothing to go through, so one line is
  // printed and no count follows.
  const Ran self = Capture([&] { return app::RunCheck(folder.File("self")); });
  EXPECT_EQ(self.out, folder.File("self") + ": can't read the folder: " + loop);
  EXPECT_EQ(self.code, 1);
}

TEST(CheckCommand, SettingsFaultsGiveTheLineAndColumnAndNeverTheValue) {
  TempFolder folder;
  // 1e400 is well-formed but larger than a double can hold. On the second line the number starts
  // at column 28, which is the place reported. The output is compared in full, so a message that
  // quoted the value or the key would fail.
  folder.Write("settings/build.json", "{\n  \"mediation\": {\"sdk_key\": 1e400}\n}");
  const Ran run = Capture([&] { return app::RunCheck(folder.dir()); });
  // No pointer either: in broken text what reads as a key may be a value.
  EXPECT_EQ(run.out,
            folder.File("settings/build.json") + ": 2:28: a number out of range\n" + "checked 1 file: 1 fault\n");
  EXPECT_EQ(run.code, 1);
}

// The remote values the game reads, by key and form: each fault is a line of its own, naming the
// file and the place.
TEST(CheckCommand, RemoteValuesAreTextOfTheKeysTheGameReads) {
  struct Case {
    const char* text;
    std::vector<std::string> says;  // after the file's name; empty: ok
  };
  // Places are line and column of the key: 1:2 is just after the opening brace, and 2:2 is the key
  // after the newline and one space. The cut-off text is 14 characters long, so its end is
  // reported at 1:15. A text that is not an object is reported without a place.
  const Case cases[] = {
      {R"({"level_ads": "5"})", {}},
      {R"({})", {}},
      {R"({"level_ads": 5})", {"1:2: /level_ads: a remote value is text, got 5"}},
      {R"({"level_ads": "five"})",
       {"1:2: /level_ads: expected a whole number as text, such as \"3\" (the player level of the first interstitial), got \"five\""}},
      {R"({"level_ads": "-1"})", {"1:2: /level_ads: expected a whole number"}},
      {"{\"lvl_ads\": \"5\",\n \"level_ads\": \"\"}",
       {"1:2: /lvl_ads: not a remote value the game reads (it reads level_ads)",
        "2:2: /level_ads: expected a whole number"}},
      {R"(["level_ads"])", {"expected an object of remote values"}},
      {R"({"level_ads": )", {"1:15: the file ends before this object is closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder folder;
    folder.Write("settings/remote_config.json", c.text);
    const std::string file = folder.File("settings/remote_config.json");
    const Ran run = Capture([&] { return app::RunCheck(folder.dir()); });
    EXPECT_EQ(run.code, c.says.empty() ? 0 : 1) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    // One line for each fault, or a single "ok" line if there is none, and then the closing count.
    // A case without faults gives max(1, 0) + 1 = 2 lines, and the one with two faults gives 3.
    ASSERT_EQ(lines.size(), std::max<std::size_t>(1, c.says.size()) + 1) << run.out;
    if (c.says.empty()) {
      EXPECT_EQ(lines[0], file + ": ok");
    }
    for (std::size_t i = 0; i < c.says.size(); ++i)
      EXPECT_THAT(lines[i], ::testing::StartsWith(file + ": " + c.says[i]));
  }
}

using prefs_test::LeaveACrashedRun;

TEST(PrefsCommand, ListAndGetChangeNothingOnDiskAndPrintOnlyPrintableText) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  LeaveACrashedRun(file);
  const auto before = Snapshot(folder.path());
  // The crashed run has to leave three files. With fewer, the comparison below would say nothing
  // about reading a save that still has files beside prefs.db.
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
  // The key starts with the escape sequence that clears a terminal, and the value ends in 0x9B, a
  // control byte some terminals read as the start of such a sequence. Both are stored as given; it
  // is the listing that turns them into visible \x1B and \x9B.
  ASSERT_EQ(Prefs(hostile.dir(), {"set", "\x1B[2Jkey", "string", "Ann\x9B"}).code, 0);
  EXPECT_EQ(Prefs(hostile.dir(), {"list"}).out, "\\x1B[2Jkey\tstring\tAnn\\x9B\n");

  // An empty file stays an empty file.
  TempFolder empty;
  // A file of no bytes is read as a store without entries: the list succeeds, and asking for a key
  // fails with 1 as for any missing key. The snapshot at the end shows that neither read wrote to
  // the file or left another beside it.
  testsupport::WriteFile(empty.path() / "prefs.db", "");
  EXPECT_EQ(Prefs(empty.dir(), {"list"}).code, 0);
  const Ran missing = Prefs(empty.dir(), {"get", "level"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "no key 'level' in " + empty.File("prefs.db") + "\n");
  EXPECT_EQ(Snapshot(empty.path()), (std::map<std::string, std::string>{{"prefs.db", ""}}));
}

TEST(PrefsCommand, ListAsJsonGivesOneObjectAnEntryWithItsTypedValue) {
  TempFolder folder;
  ASSERT_EQ(Prefs(folder.dir(), {"set", "level", "int", "-7"}).code, 0);
  ASSERT_EQ(Prefs(folder.dir(), {"set", "fill", "float", "0.1"}).code, 0);
  ASSERT_EQ(Prefs(folder.dir(), {"set", "name\n", "string", "Ann\xFF"}).code, 0);
  app::PrefsRequest r;
  r.saveDir = folder.dir();
  r.action = "list";
  r.json = true;
  const Ran list = Capture([&] { return app::RunPrefs(r); });
  EXPECT_EQ(list.code, 0);
  // As the store lists them, each value of its own JSON kind; bytes that are not UTF-8 replaced.
  EXPECT_EQ(list.out,
            "{\"key\":\"fill\",\"type\":\"float\",\"value\":0.1}\n"
            "{\"key\":\"level\",\"type\":\"int\",\"value\":-7}\n"
            "{\"key\":\"name\\n\",\"type\":\"string\",\"value\":\"Ann\xEF\xBF\xBD\"}\n");
  // The same entries in the plain form: the byte 0xFF is still readable as \xFF here, while JSON
  // can only carry the replacement character U+FFFD in its place.
  EXPECT_EQ(Prefs(folder.dir(), {"list"}).out, "fill\tfloat\t0.1\nlevel\tint\t-7\nname\\n\tstring\tAnn\\xFF\n")
      << "the plain list stays as it was";
  // `json` is still true from the list above, so only the action and its arguments change, and the
  // refusal is the code for bad arguments.
  r.action = "get";
  r.args = {"level"};
  EXPECT_EQ(Capture([&] { return app::RunPrefs(r); }).code, 2) << "--json goes with list";
}

TEST(PrefsCommand, AFailedSetIsOneAttemptAndOneMessage) {
  TempFolder folder;
  const std::string file = folder.File("prefs.db");
  ASSERT_EQ(Prefs(folder.dir(), {"set", "a", "int", "1"}).code, 0);
  engine::PrefsOptions quick;
  // The lock below is held for the whole attempt, so the set is bound to wait this out in full; 10
  // ms keeps the test quick.
  quick.lockWait = std::chrono::milliseconds(10);
  {
    prefs_test::LockHolder other(file);
    // Without a lock really held, the set would succeed and the test would fail for the wrong
    // reason, so this is checked first. The holder ends with the block, before the value is read
    // back.
    ASSERT_TRUE(other.locked());
    const Ran set = Prefs(folder.dir(), {"set", "a", "int", "2"}, quick);
    EXPECT_EQ(set.code, 1);
    EXPECT_EQ(set.err,
              "lifegame prefs: preference store " + file + " could not be saved: another program holds its lock\n");
  }
  // The old value still stands once the lock is gone: the failed set left no part of itself behind
  // and was not made up for later.
  EXPECT_EQ(Prefs(folder.dir(), {"get", "a"}).out, "1\n");

  // A save that is not exactly a store is refused, named, and left as it was.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The trigger would empty the table after each insert, so a set that went ahead would lose the
  // whole save and not just its own entry. It is added through SQLite directly, as a foreign
  // program would do it.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const auto before = Snapshot(folder.path());
  // Reading and writing actions alike must be refused with the same message, before they touch
  // anything. The snapshot is taken after the test's own connection is closed, so a change found
  // later can only come from these runs.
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
