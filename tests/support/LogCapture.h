/*
 * Holds the log lines received between construction and destruction, or since the last Clear(),
 * for tests to search by text or level.
 */
#pragma once
// Captures the engine's debug log line by line while it lives.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Debug.h"

namespace testsupport {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  // The registered sink captures this object's address, and the destructor removes it by id, so
  // neither can be shared with a copy.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<engine::LogLine>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  bool Contains(std::string_view part) const { return Count(part) > 0; }
  int Count(std::string_view part) const;
  int Count(engine::LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int sink_ = 0;
  std::vector<engine::LogLine> lines_;
};

}  // namespace testsupport
