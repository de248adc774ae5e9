// The program itself: bad arguments, unusable folders and content that does not check end with one
// clear line and leave no save; the progress bar shows on a terminal and not in a pipe; a full disk
// ends a run with one line and the save opens afterwards; one process at a time uses a save; serve
// says the save is written only once it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "app/host/SaveLock.h"

namespace {
namespace fs = std::filesystem;

using bot_test::Ran;
using bot_test::RunInPipe;

// Runs the program on a pseudo-terminal (standard output and error both go to it).
Ran RunOnTerminal(const std::vector<std::string>& args) {
  Ran r;
  int master = -1;
  // The child gets the new terminal as its standard input, output and error, and the parent reads
  // everything the child prints through master.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return r;
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(LIFEGAME_PROGRAM));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the argument list by this null pointer. The other pointers refer to
    // strings in args, which outlive the call.
    argv.push_back(nullptr);
    execv(LIFEGAME_PROGRAM, argv.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
    // the buffers copied from the test process, which would otherwise print its pending output
    // twice.
    _exit(127);
  }
  std::array<char, 4096> buf{};
  // The output is drained before waitpid: a program that fills the terminal's buffer blocks until
  // someone reads, and waiting for it first would never end.
  for (;;) {
    const ssize_t n = read(master, buf.data(), buf.size());
    if (n <= 0) break;  // EIO once the child has closed the terminal
    r.output.append(buf.data(), static_cast<std::size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  // A program ended by a signal has no exit code and is reported as -1, so it can't be taken for a
  // normal exit.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the program with standard output and standard error apart.
struct Split {
  int exitCode = -1;
  std::string out;
  std::string err;
};
Split RunSplit(const std::string& args, const testsupport::TempFolder& folder) {
  // Runs that share a folder also share this file, so its text is copied into the result before
  // another run can replace it.
  const std::string errFile = folder.File("stderr.txt");
  const Ran r = RunInPipe(args, errFile);
  return {r.exitCode, r.output, testsupport::ReadFile(errFile)};
}

std::string SourceDir() {
  const char* source = std::getenv("LIFEGAME_SOURCE_DIR");
  // An unset variable and an empty one both fall back to the current directory.
  return source && *source ? source : ".";
}
std::string Content() { return (fs::path(SourceDir()) / "content").string(); }

// A folder that serve takes for its page: it checks for the page and three.js only.
std::string FakeWebRoot(const testsupport::TempFolder& folder) {
  folder.Write("web/index.html", "<!doctype html>");
  folder.Write("web/node_modules/three/build/three.module.js", "");
  return folder.File("web");
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1. A result
// of 1 for a message therefore also says that it ends its line.
std::size_t Lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Gives each test its own temporary folder and a save path inside it. Only the path is prepared,
// so the folder's existence afterwards tells whether the program touched the save.
class AutoplayCommand : public ::testing::Test {
 protected:
  std::string SaveArgs() const { return "--save " + save_ + " --out " + folder_.File("run"); }
  testsupport::TempFolder folder_;
  // Members are initialised in the order of declaration, so folder_ has to stay above save_, which
  // is built from it.
  std::string save_ = folder_.File("save");
};

TEST_F(AutoplayCommand, BadArgumentsEndWithOneLineAndExitTwoTouchingNoSave) {
  struct Case {
    const char* args;
    const char* says;
  };
  // The texts are beginnings of the expected line, matched with StartsWith. A case can therefore
  // stop before a part that varies, such as the list of scenes after "(scenes: ".
  const Case cases[] = {
      {"--levels 0", "lifegame autoplay: --levels must be at least 1, got 0"},
      {"--levels -3", "lifegame autoplay: --levels must be at least 1, got -3"},
      {"--only no_such_scene", "lifegame autoplay: --only: no scene 'no_such_scene' in the build list (scenes: "},
      {"--aim sideways", "lifegame autoplay: --aim must be win or lose, got 'sideways'"},
      {"--fill-rate 1.5", "lifegame autoplay: --fill-rate must be from 0 to 1"},
      {"--country usa", "lifegame autoplay: --country must be a two-letter country code"},
      {"--watch-ads 1.2", "lifegame autoplay: --watch-ads must be from 0 to 1"},
      {"--click-chance -0.1", "lifegame autoplay: --click-chance must be from 0 to 1"},
      {"--skip-chance 2", "lifegame autoplay: --skip-chance must be from 0 to 1"},
      {"--not-like-chance 7", "lifegame autoplay: --not-like-chance must be from 0 to 1"},
      {"--offline 600",
       "lifegame autoplay: --offline: expected FRAME-FRAME with frames from 1 on, such as 600-1200, got '600'"},
      {"--offline 0-10", "lifegame autoplay: --offline: expected FRAME-FRAME"},
      {"--offline 5-x", "lifegame autoplay: --offline: expected FRAME-FRAME"},
      {"--offline 100-200 --offline 900-300",
       "lifegame autoplay: --offline: the first frame comes after the last in '900-300'"},
  };
  for (const Case& c : cases) {
    const Ran r = RunInPipe(std::string("autoplay ") + c.args + " " + SaveArgs());
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_THAT(r.output, ::testing::StartsWith(c.says)) << c.args;
    EXPECT_EQ(Lines(r.output), 1u) << c.args << ":\n" << r.output;
    // Checked inside the loop because the cases share one save path: a save left by one case is
    // reported under the arguments that made it.
    EXPECT_FALSE(fs::exists(save_)) << c.args;
  }
}

TEST_F(AutoplayCommand, AnUnwritableOutputFolderEndsWithOneLineAndExitOneTouchingNoSave) {
  // An ordinary file stands where a parent folder is needed. That makes creating the folder fail
  // even for root, whom missing write permission would not stop.
  testsupport::WriteFile(folder_.File("file"), "not a folder");
  const Ran r = RunInPipe("autoplay --save " + save_ + " --out " + folder_.File("file") + "/run");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.output, ::testing::StartsWith("lifegame autoplay: cannot create the output folder " +
                                              folder_.File("file") + "/run"));
  EXPECT_EQ(Lines(r.output), 1u) << r.output;
  EXPECT_FALSE(fs::exists(save_));
}

TEST_F(AutoplayCommand, OnlyMobileWatchIsWonAndWithTheAimLoseLost) {
  const Ran won = RunInPipe("autoplay --only mobile_watch " + SaveArgs());
  EXPECT_EQ(won.exitCode, 0) << won.output;
  // The " +" parts accept any column padding, so the check is on the values of the row and not on
  // the table's widths.
  EXPECT_THAT(won.output, ::testing::ContainsRegex("0 +0  mobile_watch +win +won "));
  const Ran lost = RunInPipe("autoplay --only mobile_watch --aim lose --save " + folder_.File("save2") + " --out " +
                             folder_.File("run2"));
  EXPECT_EQ(lost.exitCode, 0) << lost.output;
  EXPECT_THAT(lost.output, ::testing::ContainsRegex("0 +0  mobile_watch +lose +lost "));
  EXPECT_THAT(testsupport::ReadFile(folder_.File("run2/report.json")), ::testing::HasSubstr("\"outcome\": \"lost\""));
}

TEST_F(AutoplayCommand, ShowsTheProgressBarOnATerminalOnly) {
  // Carriage return, then the terminal sequence that erases to the end of the line, then the bar's
  // opening bracket: the mark of a bar redrawn in place.
  const std::string bar = "\r\033[K[";
  const Ran terminal = RunOnTerminal({"autoplay", "--levels", "1", "--save", save_, "--out", folder_.File("tty")});
  EXPECT_NE(terminal.output.find(bar), std::string::npos) << terminal.output;
  EXPECT_NE(terminal.output.find("counted (player level"), std::string::npos) << terminal.output;

  const Ran pipe = RunInPipe("autoplay --levels 1 --save " + folder_.File("save2") + " --out " + folder_.File("pipe"));
  EXPECT_EQ(pipe.output.find(bar), std::string::npos) << pipe.output;
  EXPECT_NE(pipe.output.find("counted (player level"), std::string::npos) << pipe.output;
  // The way the output is shown must not change the outcome, so both runs have to end with the
  // same code.
  EXPECT_EQ(terminal.exitCode, pipe.exitCode);
}

TEST_F(AutoplayCommand, ContentThatDoesNotCheckIsRefusedWithOneLineBeforeTheSaveIsTouched) {
  struct Case {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    std::vector<std::string> says;
  };
  // Kept in a named string because the cases hold only plain pointers into it; it has to live as
  // long as the table does.
  const std::string noLine = R"("_finishLine": null)";
  const std::string unset = "': _finishLine is not set";
  const Case cases[] = {
      // Each level controller below ends its level only at its finish line.
      {"a runner's finish line left null",
       "scenes/weighing.json",
       R"("_finishLine": "@finishLine")",
       noLine.c_str(),
       {"weighing.json: RunnerTypeController 'Player" + unset}},
      {"a tap-to-move finish line left null",
       "scenes/mobile_watch.json",
       R"("_finishLine": "@finishLine:Transform")",
       noLine.c_str(),
       {"mobile_watch.json: TapToMoveTypeController '", unset}},
      {"a corridor's finish line left null",
       "scenes/school_corridor.json",
       R"("_finishLine": "@finishLine:Transform")",
       noLine.c_str(),
       {"school_corridor.json: SchoolCorridor::PlayerMover '", unset}},
      {"a wedding walk's finish line left null",
       "scenes/just_married.json",
       R"("_finishLine": "@finishLine:Transform")",
       noLine.c_str(),
       {"just_married.json: JustMarried::PlayerController '", unset}},
      {"level settings without slot 0's record",
       "assets/flow/level_settings.json",
       R"({"LevelName": "birth_1", "CoinsCount": 20, "InitSliderValue": 0.0},)",
       "",
       {"hold 23 LevelInitSettings records"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The distance from the start of the table is the case's index, giving the folders content-0,
    // content-1 and so on, so no case sees another's damage.
    const std::string content = folder_.File("content-" + std::to_string(&c - cases));
    // The whole content is copied and one place in the copy is changed. The shipped files stay as
    // they are, and the changed place is the one difference the check can complain about.
    fs::copy(Content(), content, fs::copy_options::recursive);
    const fs::path file = fs::path(content) / c.file;
    std::string text = testsupport::ReadFile(file);
    const std::size_t at = text.find(c.from);
    // Stops the test when the shipped file no longer has the expected text. Going on would mean
    // running with content that was never broken.
    ASSERT_NE(at, std::string::npos);
    testsupport::WriteFile(file, text.replace(at, std::strlen(c.from), c.to));

    const Ran r = RunInPipe("autoplay --levels 1 --content '" + content + "' " + SaveArgs());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, ::testing::StartsWith("lifegame autoplay: the content does not check: " + content));
    for (const std::string& says : c.says) EXPECT_THAT(r.output, ::testing::HasSubstr(says));
    EXPECT_EQ(Lines(r.output), 1u) << r.output;
    EXPECT_FALSE(fs::exists(save_));
  }
}

TEST_F(AutoplayCommand, ServeChecksItsCountryAsAutoplayDoes) {
  const std::string web = FakeWebRoot(folder_);
  // The cases cover too many letters, lower case, a digit and an empty value. The quotes around
  // the value below keep the empty one an argument of its own.
  for (const char* country : {"usa", "us", "U1", ""}) {
    const Ran r = RunInPipe("serve --port 0 --web " + web + " --save " + save_ + " --country '" + country + "'");
    EXPECT_EQ(r.exitCode, 2) << country;
    EXPECT_THAT(r.output, ::testing::StartsWith("serve: --country must be a two-letter country code such as US, got '" +
                                                std::string(country) + "'"));
    EXPECT_EQ(Lines(r.output), 1u) << r.output;
    EXPECT_FALSE(fs::exists(save_)) << country;
  }
}

TEST_F(AutoplayCommand, EveryCommandThatWritesTheSaveIsRefusedItWhileAnotherProcessHoldsIt) {
  // The lock is taken by the test process itself, which is why the expected message names this
  // process's pid and the "autoplay" label given here.
  auto held = std::make_unique<app::SaveLock>(save_, "autoplay");
  const std::string web = FakeWebRoot(folder_);
  const std::string holder = "another lifegame is playing on the save " + save_ + " (lifegame autoplay, pid " +
                             std::to_string(getpid()) + ")";
  // Each command is otherwise valid, down to its content and web folder, so the held lock is what
  // is left to refuse it.
  const std::string commands[] = {
      "autoplay --levels 1 --content " + Content() + " " + SaveArgs(),
      "serve --port 0 --content " + Content() + " --web " + web + " --save " + save_,
      "prefs --save " + save_ + " set coins int 5",
      "prefs --save " + save_ + " delete coins",
      "prefs --save " + save_ + " reset",
  };
  for (const std::string& command : commands) {
    const Ran r = RunInPipe(command);
    EXPECT_EQ(r.exitCode, 1) << command << ":\n" << r.output;
    EXPECT_THAT(r.output, ::testing::HasSubstr(holder)) << command;
    EXPECT_EQ(Lines(r.output), 1u) << command << ":\n" << r.output;
  }
  EXPECT_FALSE(fs::exists(save_ + "/prefs.db")) << "a refused command wrote the save";
  // Reading changes nothing: it is no use of the save.
  EXPECT_EQ(RunInPipe("prefs --save " + save_ + " list").exitCode, 0);

  // Releasing the lock lets through the same kind of command that was refused above, which shows
  // that a refusal leaves nothing behind that blocks the save.
  held.reset();
  const Ran set = RunInPipe("prefs --save " + save_ + " set coins int 5");
  EXPECT_EQ(set.exitCode, 0) << set.output;
}

// A tmpfs of `bytes` at `dir`, mounted in a mount namespace of this process's own: the programs the
// test starts see it, nothing outside the test does, and it goes when the test ends.
class SmallDisk {
 public:
  // The three system calls build on each other, and the first failure ends the chain. The object
  // then stays unmounted with the reason in why_, so the caller has to ask mounted() before using
  // the folder as a small disk.
  SmallDisk(const std::string& dir, std::size_t bytes) : dir_(dir) {
    fs::create_directories(dir);
    // Reads errno, so it has to be called straight after the failing call, before another one can
    // overwrite the value.
    const auto failed = [this](const char* what) { why_ = std::string(what) + ": " + std::strerror(errno); };
    const std::string size = "size=" + std::to_string(bytes);
    // Moves the test process into its own mount namespace, which the programs it starts later
    // inherit. This needs administrator rights on Linux, so an ordinary account usually ends here.
    if (unshare(CLONE_NEWNS) != 0) {
      failed("unshare(CLONE_NEWNS)");
    } else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      // Mounts made from here on must not reach the namespace the test was started in.
      failed("making / private");
    } else if (mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0) {
      failed("mount tmpfs");
    } else {
      mounted_ = true;
    }
  }
  ~SmallDisk() {
    // A detached unmount takes the folder out of the tree at once, even when something still has a
    // file open on it.
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Fills the disk to the last byte, then gives `spare` bytes back.
  void FillLeaving(std::size_t spare) const {
    const std::string filler = dir_ + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(64 << 10, 'x');
    off_t size = 0;
    // The last successful write may be shorter than a block, so the returned counts are added up
    // and size is the exact number of bytes written. The loop ends at the first write that fails.
    for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;) size += n;
    EXPECT_EQ(errno, ENOSPC);
    // Shortening the file frees its tail. When spare is larger than what was written, the length
    // becomes 0 instead of negative.
    ASSERT_EQ(ftruncate(fd, size > static_cast<off_t>(spare) ? size - static_cast<off_t>(spare) : 0), 0);
    close(fd);
  }
  void Empty() const { fs::remove(dir_ + "/filler"); }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

TEST_F(AutoplayCommand, AFullDiskEndsTheRunWithOneLineAndExitOneAndTheSaveOpensAfterwards) {
  // 8 << 20 is 8388608 bytes, or 8 MiB.
  SmallDisk disk(folder_.File("disk"), 8 << 20);
  if (!disk.mounted())
    GTEST_SKIP() << "no small disk to fill: this machine allows no tmpfs mount here (" << disk.why() << ")";
  // Only the save is on the small disk. The content, the run's output and the captured error text
  // are elsewhere, so the space runs out for the save alone.
  const std::string save = folder_.File("disk/save");
  const std::string run = "autoplay --content " + Content() + " --save " + save + " --out " + folder_.File("run") +
                          " --quiet";
  const Split first = RunSplit(run + " --levels 1", folder_);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string level = RunInPipe("prefs --save " + save + " get Levelnew_").output;
  // The run on the full disk needs an existing save with known progress, so the test stops here
  // unless the first run stored level 1.
  ASSERT_EQ(level, "1\n");

  // Room to open the save (its -shm takes 32 KiB) and for a few commits, then no more.
  disk.FillLeaving(96 << 10);
  // The spare room is 96 << 10 = 98304 bytes. Less the 32 KiB for the -shm file, 65536 bytes are
  // left for commits, which playing up to four levels has to use up.
  const Split full = RunSplit(run + " --levels 4", folder_);
  EXPECT_EQ(full.exitCode, 1) << full.out << full.err;
  EXPECT_EQ(Lines(full.err), 1u) << full.err;
  EXPECT_THAT(full.err, ::testing::StartsWith("lifegame autoplay: "));
  EXPECT_THAT(full.err, ::testing::AnyOf(::testing::HasSubstr("database or disk is full"),
                                         ::testing::HasSubstr("No space left on device")));

  // The save opens on the full disk still, and with room again the life goes on from it.
  const Ran after = RunInPipe("prefs --save " + save + " get Levelnew_");
  EXPECT_EQ(after.exitCode, 0) << after.output;
  disk.Empty();
  const Split again = RunSplit(run + " --levels 1", folder_);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  const Ran last = RunInPipe("prefs --save " + save + " get Levelnew_");
  // atoi stops at the newline after the number and gives 0 for text that is no number, so an error
  // message in place of a level fails this check too.
  EXPECT_GT(std::atoi(last.output.c_str()), 1) << last.output;
}

// Starts `lifegame serve` with its output in files, waits for its address, then stops it as Ctrl-C
// would once `before` has run.
Split ServeAndStop(const testsupport::TempFolder& folder, const std::string& save,
                   const std::function<void()>& before) {
  // The save's folder name goes into the names of the output files, so two servers in one test
  // keep their texts apart: "good" gives good-out.txt and good-err.txt.
  const std::string name = fs::path(save).filename().string();
  const std::string out = folder.File(name + "-out.txt"), err = folder.File(name + "-err.txt");
  const std::string web = FakeWebRoot(folder), content = Content();
  const std::vector<std::string> args = {LIFEGAME_PROGRAM, "serve", "--port", "0",      "--content",
                                         content,          "--web", web,      "--save", save};
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
              e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The redirection is done in the child, so the test's own output stays where it was.
    // Descriptors 1 and 2 survive execv and become the server's standard output and error.
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(LIFEGAME_PROGRAM, argv.data());
    _exit(127);
  }
  // Waits for the event; the bound is only a safety net for a server that never starts.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (testsupport::ReadFile(out).find("lifegame serve: http://") == std::string::npos &&
         std::chrono::steady_clock::now() < until && waitpid(pid, nullptr, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Runs between the server's start and its stop, so whatever it sets up is in place when the
  // final write of the save is tried.
  before();
  // SIGINT is the signal a terminal sends for Ctrl-C. Unlike SIGKILL it can be handled, which
  // gives the server the chance to write its save and report on it.
  kill(pid, SIGINT);
  int status = 0;
  // The files are read only after the server has ended; read earlier, they could lack its last
  // lines, which are the ones the test checks.
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadFile(out), testsupport::ReadFile(err)};
}

TEST_F(AutoplayCommand, ServeSaysTheSaveIsWrittenOnlyOnceItIsAndExitsOneWhenItIsNot) {
  const Split written = ServeAndStop(folder_, folder_.File("good"), [] {});
  EXPECT_EQ(written.exitCode, 0) << written.out << written.err;
  EXPECT_THAT(written.out, ::testing::ContainsRegex("lifegame serve: stopped at frame [0-9]+; the save is written\n"));
  EXPECT_TRUE(fs::exists(folder_.File("good/prefs.db")));

  // The last write cannot be made: another program takes the store's write lock and keeps it.
  const std::string bad = folder_.File("bad");
  // Declared outside the callback so that the connection, and with it the lock, outlasts it. It
  // has to be held until ServeAndStop has seen the server end.
  sqlite3* holder = nullptr;
  const Split failed = ServeAndStop(folder_, bad, [&] {
    ASSERT_EQ(sqlite3_open((bad + "/prefs.db").c_str(), &holder), SQLITE_OK);
    sqlite3_busy_timeout(holder, 30000);  // the running game may be in a frame's commit
    // BEGIN IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would take none until the
    // first statement, and the server could still write.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(holder);
  });
  // Closing the connection rolls back its open transaction, which had changed nothing.
  sqlite3_close(holder);
  EXPECT_EQ(failed.exitCode, 1) << failed.out << failed.err;
  EXPECT_THAT(failed.out, ::testing::Not(::testing::HasSubstr("the save is written")));
  EXPECT_EQ(Lines(failed.err), 1u) << failed.err;
  EXPECT_THAT(failed.err, ::testing::ContainsRegex("^serve: stopped at frame [0-9]+; the save " + bad +
                                                   " could not be written: preference store " + bad +
                                                   "/prefs.db could not be saved: another program holds its lock"));
}

}  // namespace
