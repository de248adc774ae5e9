// The program itself: bad arguments and unusable folders end with one clear line and leave no save;
// the progress bar shows on a terminal and not in a pipe.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace {
namespace fs = std::filesystem;

using bot_test::Ran;
using bot_test::RunInPipe;

// Runs the program on a pseudo-terminal (standard output and error both go to it).
Ran RunOnTerminal(const std::vector<std::string>& args) {
  Ran r;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return r;
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(LIFEGAME_PROGRAM));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(LIFEGAME_PROGRAM, argv.data());
    _exit(127);
  }
  std::array<char, 4096> buf{};
  for (;;) {
    const ssize_t n = read(master, buf.data(), buf.size());
    if (n <= 0) break;  // EIO once the child has closed the terminal
    r.output.append(buf.data(), static_cast<std::size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::size_t Lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class AutoplayCommand : public ::testing::Test {
 protected:
  std::string SaveArgs() const { return "--save " + save_ + " --out " + folder_.File("run"); }
  testsupport::TempFolder folder_;
  std::string save_ = folder_.File("save");
};

TEST_F(AutoplayCommand, BadArgumentsEndWithOneLineAndExitTwoTouchingNoSave) {
  struct Case {
    const char* args;
    const char* says;
  };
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
      {"--offline 600", "lifegame autoplay: --offline: expected FRAME-FRAME with frames from 1 on, such as 600-1200, got '600'"},
      {"--offline 0-10", "lifegame autoplay: --offline: expected FRAME-FRAME"},
      {"--offline 5-x", "lifegame autoplay: --offline: expected FRAME-FRAME"},
      {"--offline 100-200 --offline 900-300", "lifegame autoplay: --offline: the first frame comes after the last in '900-300'"},
  };
  for (const Case& c : cases) {
    const Ran r = RunInPipe(std::string("autoplay ") + c.args + " " + SaveArgs());
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_THAT(r.output, ::testing::StartsWith(c.says)) << c.args;
    EXPECT_EQ(Lines(r.output), 1u) << c.args << ":\n" << r.output;
    EXPECT_FALSE(fs::exists(save_)) << c.args;
  }
}

TEST_F(AutoplayCommand, AnUnwritableOutputFolderEndsWithOneLineAndExitOneTouchingNoSave) {
  testsupport::WriteFile(folder_.File("file"), "not a folder");
  const Ran r = RunInPipe("autoplay --save " + save_ + " --out " + folder_.File("file") + "/run");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_THAT(r.output, ::testing::StartsWith("lifegame autoplay: cannot create the output folder " + folder_.File("file") + "/run"));
  EXPECT_EQ(Lines(r.output), 1u) << r.output;
  EXPECT_FALSE(fs::exists(save_));
}

TEST_F(AutoplayCommand, OnlyMobileWatchIsWonAndWithTheAimLoseLost) {
  const Ran won = RunInPipe("autoplay --only mobile_watch " + SaveArgs());
  EXPECT_EQ(won.exitCode, 0) << won.output;
  EXPECT_THAT(won.output, ::testing::ContainsRegex("0 +0  mobile_watch +win +won "));
  const Ran lost = RunInPipe("autoplay --only mobile_watch --aim lose --save " + folder_.File("save2") + " --out " +
                             folder_.File("run2"));
  EXPECT_EQ(lost.exitCode, 0) << lost.output;
  EXPECT_THAT(lost.output, ::testing::ContainsRegex("0 +0  mobile_watch +lose +lost "));
  EXPECT_THAT(testsupport::ReadFile(folder_.File("run2/report.json")), ::testing::HasSubstr("\"outcome\": \"lost\""));
}

TEST_F(AutoplayCommand, ShowsTheProgressBarOnATerminalOnly) {
  const std::string bar = "\r\033[K[";
  const Ran terminal = RunOnTerminal({"autoplay", "--levels", "1", "--save", save_, "--out", folder_.File("tty")});
  EXPECT_NE(terminal.output.find(bar), std::string::npos) << terminal.output;
  EXPECT_NE(terminal.output.find("counted (player level"), std::string::npos) << terminal.output;

  const Ran pipe = RunInPipe("autoplay --levels 1 --save " + folder_.File("save2") + " --out " + folder_.File("pipe"));
  EXPECT_EQ(pipe.output.find(bar), std::string::npos) << pipe.output;
  EXPECT_NE(pipe.output.find("counted (player level"), std::string::npos) << pipe.output;
  EXPECT_EQ(terminal.exitCode, pipe.exitCode);
}

}  // namespace
