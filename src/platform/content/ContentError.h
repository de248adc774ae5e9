#pragma once
// ContentError: a fault in a content file, with the file, the JSON pointer of the bad value and the
// reason. what() reads "content/scenes/x.json: /objects/2/components/0/_speed: expected a number,
// got "fast"" (the pointer part is left out when the fault is the file as a whole). what() escapes
// whatever is not printable (PrintableText); file(), pointer() and reason() are as given.
#include <stdexcept>
#include <string>

namespace engine::content {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string pointer, std::string reason);

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string pointer_;
  std::string reason_;
};

}  // namespace engine::content
