/*
 * Filters log lines for standard error and hands each one to the registered sinks, under one mutex
 * that guards the whole shared state. Log, LogWarning and LogError funnel into Write, which
 * formats for stderr first and then calls the sinks in the order they were added. A file sink is
 * an ordinary sink whose callable owns the open file.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
  bool stderrEnabled = true;
};
LogState& State() {
  static LogState* s = new LogState();  // outlives every static that might log at exit
  return *s;
}
}  // namespace

const char* Debug::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Debug::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  LogLine line{level, std::string(text)};
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.stderrEnabled && level >= s.stderrLevel) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.text.c_str());
  }
  // Sinks run while the mutex is held, and it is not recursive: a sink must not log, or add or
  // remove sinks, from inside its call.
  for (auto& [id, sink] : s.sinks) sink(line);
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

int Debug::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

int Debug::AddFileSink(const std::string& path) {
  // A shared_ptr runs its deleter even for a null pointer, so a failed fopen reaches the deleter
  // too; hence the check inside it.
  std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "a"), [](std::FILE* f) {
    if (f) std::fclose(f);
  });
  // Real ids start at 1, so 0 can't clash with one.
  if (!file) return 0;
  return AddSink([file](const LogLine& line) {
    std::fprintf(file.get(), "[%s] %s\n", LevelName(line.level), line.text.c_str());
    std::fflush(file.get());
  });
}

void Debug::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void Debug::SetStderrLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().stderrLevel = level;
}

void Debug::SetStderrEnabled(bool enabled) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().stderrEnabled = enabled;
}

}  // namespace engine
