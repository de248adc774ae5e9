#pragma once
// The one exception of the preference store: a file that is not a valid store, or a failed open or
// commit. The message always names the file, so the program can stop with it as it is.
#include <stdexcept>
#include <string>

#include "platform/text/PrintableText.h"

namespace engine {

class PrefsError : public std::runtime_error {
 public:
  // Keys and values of a file from outside may hold anything; the message is always printable.
  explicit PrefsError(const std::string& message) : std::runtime_error(PrintableText(message)) {}
};

}  // namespace engine
