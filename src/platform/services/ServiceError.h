#pragma once
// The exception of the service layer: a settings, revenue-table or notification file that cannot be
// read or is not valid, or an output file that cannot be written. The message names the file (and
// the entry, where there is one) and never quotes a key or token.
#include <stdexcept>
#include <string>

namespace engine {

class ServiceError : public std::runtime_error {
 public:
  explicit ServiceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
