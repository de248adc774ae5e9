#include "platform/content/ContentError.h"

namespace engine::content {
namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& reason) {
  std::string s = file + ": ";
  if (!pointer.empty()) s += pointer + ": ";
  return s + reason;
}
}  // namespace

ContentError::ContentError(std::string file, std::string pointer, std::string reason)
    : std::runtime_error(Compose(file, pointer, reason)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      reason_(std::move(reason)) {}

}  // namespace engine::content
