#pragma once
// Debug: the engine's debug log. Lines go to every sink: standard error by default, a file in a run,
// a capture in tests. Safe to call from any thread.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  using Sink = std::function<void(const LogLine&)>;
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Appends every line to a file ("[level] text"); returns the sink id, or 0 if the file can't be opened.
  static int AddFileSink(const std::string& path);
  // Lines below this level are not written to standard error (other sinks get every line).
  static void SetStderrLevel(LogLevel level);
  static void SetStderrEnabled(bool enabled);
  static const char* LevelName(LogLevel level);
};

// Builds a log line from pieces: Str("coins ", 5, " of ", 10).
template <class... A>
std::string Str(const A&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace engine
