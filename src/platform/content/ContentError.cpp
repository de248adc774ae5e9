#include "platform/content/ContentError.h"

#include "platform/text/PrintableText.h"

namespace engine::content {
namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& reason) {
  std::string s = file + ": ";
  if (!pointer.empty()) s += pointer + ": ";
  // File names, keys and values come from outside: nothing in them may steer the terminal.
  return PrintableText(s + reason);
}
}  // namespace

ContentError::ContentError(std::string file, std::string pointer, std::string reason)
    : std::runtime_error(Compose(file, pointer, reason)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      reason_(std::move(reason)) {}

}  // namespace engine::content
