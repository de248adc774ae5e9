#pragma once
// The commit trace: with LIFEGAME_COMMIT_TRACE=FILE in the environment, the program appends one JSON
// line to FILE for every transaction of the game's preference store, written just before SQLite
// commits it, so that a test which kills the program knows what the save may hold afterwards:
//
//   {"pid": 812, "commit": 1, "state": [["coins", "int", 40], ...]}     the first commit of a process:
//                                                                       every pair once it commits
//   {"pid": 812, "commit": 2, "set": [["coins", "int", 45]], "delete": ["x"]}   later: what changes
//   {"pid": 812, "rollback": 2}                                        that commit did not happen
//   {"pid": 812, "uncommitted_frame": 96}    frame 96 ended with changes that were not committed
//                                            by the end of the next frame (checked from the first
//                                            commit of an engine on)
//
// Floats are written as their bit pattern ("float", 1065353216), so comparisons are exact. A line is
// one write(); a killed process may leave its last line short, and that commit did not start. The
// crash test (tests/app/CrashTests.cpp) reads it; nothing else should.
namespace app {

// Installs the trace if the environment asks for it; call before any store is opened.
void InstallCommitTraceFromEnvironment();

}  // namespace app
