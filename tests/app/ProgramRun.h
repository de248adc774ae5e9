#pragma once
// Runs the lifegame program of this build (LIFEGAME_PROGRAM) with its output in a pipe, for the tests
// of its commands.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace bot_test {

struct Ran {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// Standard error goes into the pipe too, unless `stderrTo` names a file. A program that should have
// stopped at once but runs on (a server not refused) is ended after two minutes, so that the test
// fails rather than hangs.
inline Ran RunInPipe(const std::string& args, const std::string& stderrTo = "&1") {
  Ran r;
  const std::string command = "timeout 120 " + std::string(LIFEGAME_PROGRAM) + " " + args + " 2>" + stderrTo;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace bot_test
