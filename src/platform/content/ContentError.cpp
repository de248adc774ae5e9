/*
 * Builds the one-line message of a content fault and keeps its parts beside it. Both constructors
 * end in Compose; the one with a cause joins the cause's message to the reason and keeps a shared
 * copy of it for root() to follow. LocatedIn returns a new fault and leaves this one as it was.
 */
#include "platform/content/ContentError.h"

#include "platform/content/JsonFile.h"
#include "platform/text/PrintableText.h"

namespace engine::content {
namespace {
std::string Compose(const std::string& file, const TextPosition& at, const std::string& pointer,
                    const std::string& reason) {
  std::string s = file + ": ";
  if (at.known()) s += at.str() + ": ";
  if (!pointer.empty()) s += pointer + ": ";
  // File names, keys and values come from outside: nothing in them may steer the terminal.
  return PrintableText(s + reason);
}
}  // namespace

std::string TextPosition::str() const {
  return known() ? std::to_string(line) + ":" + std::to_string(column) : std::string();
}

// The base is built first, so Compose reads the arguments before they are moved from.
ContentError::ContentError(std::string file, std::string pointer, std::string reason, TextPosition at)
    : std::runtime_error(Compose(file, at, pointer, reason)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      reason_(reason),
      summary_(std::move(reason)),
      at_(at) {}

ContentError::ContentError(std::string file, std::string pointer, const std::string& reason, TextPosition at,
                           const ContentError& cause)
    : ContentError(std::move(file), std::move(pointer), reason + ": " + cause.what(), at) {
  // The delegated constructor put the cause's message in here too.
  summary_ = reason;
  cause_ = std::make_shared<const ContentError>(cause);
}

const ContentError& ContentError::root() const {
  const ContentError* e = this;
  while (e->cause_) e = e->cause_.get();
  return *e;
}

ContentError ContentError::LocatedIn(std::string_view text) const {
  if (at_.known() || pointer_.empty()) return *this;
  const std::size_t offset = OffsetOf(text, pointer_);
  if (offset == kNowhere) return *this;
  // Built from summary_, since reason_ would add the cause's message twice.
  ContentError located = cause_ ? ContentError(file_, pointer_, summary_, PositionOf(text, offset), *cause_)
                                : ContentError(file_, pointer_, reason_, PositionOf(text, offset));
  return located;
}

}  // namespace engine::content
