/*
 * Registers a sink with the engine's log, appends each line it receives to a list, and answers
 * queries by scanning that list from the start.
 */
#include "LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
  sink_ = engine::Debug::AddSink([this](const engine::LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { engine::Debug::RemoveSink(sink_); }

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

// An empty part matches each captured line.
int LogCapture::Count(std::string_view part) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text.find(part) != std::string::npos) ++n;
  return n;
}

int LogCapture::Count(engine::LogLevel level) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.level == level) ++n;
  return n;
}

}  // namespace testsupport
