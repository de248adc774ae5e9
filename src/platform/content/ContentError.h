#pragma once
// ContentError: a fault in a content file, with the file, where in it (line and column, and the JSON
// pointer of the bad value) and the reason. what() is one line:
//
//   content/scenes/x.json: 3:18: /objects/2/components/0/_speed: expected a number, got "fast"
//
// The position is left out when it is not known (a file that can't be read, a file that needs
// itself), the pointer when the fault is the file as a whole. Columns count characters, not bytes,
// as an editor does. A fault caused by one in another file (a prefab or an asset the file needs)
// keeps that fault as its cause, so that a report can name the root cause once. what() escapes
// whatever is not printable (PrintableText); file(), pointer() and reason() are as given.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine::content {

// 1-based line and column (in characters) of a place in a file; 0: not known.
struct TextPosition {
  std::size_t line = 0;
  std::size_t column = 0;
  bool known() const { return line != 0; }
  // "3:18", or "" when not known.
  std::string str() const;
};

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string pointer, std::string reason, TextPosition at = {});
  // A fault of `file` because `cause`, a fault of a file it needs, stopped that file: the reason reads
  // "<reason>: <cause.what()>".
  ContentError(std::string file, std::string pointer, const std::string& reason, TextPosition at,
               const ContentError& cause);

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  // The whole reason, the cause's message included.
  const std::string& reason() const { return reason_; }
  // The reason without the cause's message ("prefab 'prefabs/p' failed to load").
  const std::string& summary() const { return summary_; }
  const TextPosition& position() const { return at_; }
  // The fault of the file this one needed, or null.
  const ContentError* cause() const { return cause_.get(); }
  // The innermost cause: the fault that is not caused by another (this one when it has no cause).
  const ContentError& root() const;

  // The same fault with its position found from its pointer in `text` (the file's own text), when it
  // has a pointer and no position yet.
  ContentError LocatedIn(std::string_view text) const;

 private:
  std::string file_;
  std::string pointer_;
  std::string reason_;
  std::string summary_;
  TextPosition at_;
  std::shared_ptr<const ContentError> cause_;
};

}  // namespace engine::content
