#include "platform/content/JsonFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/content/ContentError.h"

namespace engine::content {
namespace {

namespace fs = std::filesystem;

// 1-based line and column (in bytes, as an editor counts them) of the byte before `stop`.
std::string Position(const std::string& text, std::size_t stop) {
  stop = std::min(stop, text.size());
  const std::size_t at = stop > 0 ? stop - 1 : 0;
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < at; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// What the parser says went wrong, without its own prefix ("[json.exception.parse_error.101] parse
// error at line 1, column 2: "). With JsonEcho::Never the text it quotes ("; last read: '...'", the
// literal of a number out of range) is left out; otherwise it is cut to a readable length.
constexpr int kNumberOutOfRange = 406;  // the library's error id

std::string Detail(const nlohmann::detail::exception& e, const std::string& lastToken, JsonEcho echo) {
  constexpr std::size_t kMax = 200;
  if (e.id == kNumberOutOfRange) {
    if (echo == JsonEcho::Never) return "a number out of range";
    return "number out of range: " + lastToken.substr(0, kMax);
  }
  std::string detail = e.what();
  if (auto p = detail.find("syntax error"); p != std::string::npos) {
    detail = detail.substr(p);
  } else if (auto q = detail.rfind(": "); q != std::string::npos) {
    detail = detail.substr(q + 2);
  }
  const std::string quoted = "; last read: '";
  if (auto p = detail.find(quoted); p != std::string::npos && echo == JsonEcho::Never) {
    // The quote is the last token exactly, and it may itself hold "; expected": what follows it is
    // found by its length. Should it not be there as expected, nothing after the mark is kept.
    const std::size_t end = p + quoted.size() + lastToken.size();
    const bool exact = detail.compare(p + quoted.size(), lastToken.size(), lastToken) == 0 && end < detail.size() &&
                       detail[end] == '\'';
    detail = detail.substr(0, p) + (exact ? detail.substr(end + 1) : "");
  }
  if (detail.size() > kMax) detail = detail.substr(0, kMax) + "...";
  return detail;
}

// Builds the document like the library's own DOM builder, refusing nesting past kMaxDepth. It keeps
// where it is (the key or index of each open level) so that the fault names the JSON pointer.
class LimitedBuilder {
 public:
  LimitedBuilder(Json& root, const std::string& text, const std::string& file, JsonEcho echo)
      : dom_(root, /*allow_exceptions=*/false), text_(text), file_(file), echo_(echo) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool key(Json::string_t& k) {
    levels_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    levels_.pop_back();
    return dom_.end_object();
  }
  bool end_array() {
    levels_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
    // A number out of range is read whole before it is refused: point at its first character.
    if (e.id == kNumberOutOfRange && lastToken.size() <= position) position -= lastToken.size() - 1;
    throw ContentError(file_, "", "bad JSON at " + Position(text_, position) + ": " + Detail(e, lastToken, echo_));
  }

 private:
  struct Level {
    bool array;
    std::size_t next = 0;  // index of the next element of a list
    std::string key;       // the member being read of an object
  };

  // A value starts: in a list it takes the next index.
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().next;
    return true;
  }

  bool Open(bool array) {
    Value();
    if (static_cast<int>(levels_.size()) >= kMaxDepth) {
      std::string pointer;
      for (const Level& l : levels_) pointer = l.array ? PointerJoin(pointer, l.next - 1) : PointerJoin(pointer, l.key);
      throw ContentError(file_, pointer,
                         "values nest deeper than the limit of " + std::to_string(kMaxDepth) + " levels");
    }
    levels_.push_back(Level{array, 0, {}});
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  const std::string& text_;
  const std::string& file_;
  JsonEcho echo_;
  std::vector<Level> levels_;
};

}  // namespace

Json ParseJson(const std::string& text, const std::string& file, JsonEcho echo) {
  Json root;
  LimitedBuilder builder(root, text, file, echo);
  Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  return root;
}

std::string FileFault(const std::string& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return std::string(kNoSuchFile);
  if (ec) return "can't read the file: " + ec.message();
  if (!fs::is_regular_file(status)) return "not a regular file";
  return "";
}

std::string ReadContentFile(const std::string& file) {
  if (std::string fault = FileFault(file); !fault.empty()) throw ContentError(file, "", fault);
  const auto tooLarge = [&] {
    throw ContentError(file, "", "the file is larger than the limit of " + std::to_string(kMaxFileBytes >> 20) +
                                     " MiB for a content file");
  };
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > kMaxFileBytes) tooLarge();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file, "", "can't read the file");
  // A buffer of the file's size and one byte more, so a file that grew since its size was taken is
  // seen; what it grew by is read on, up to one byte past the limit.
  std::string text;
  std::size_t chunk = ec ? std::size_t{64} << 10 : static_cast<std::size_t>(size) + 1;
  for (;;) {
    const std::size_t at = text.size();
    text.resize(at + chunk);
    in.read(text.data() + at, static_cast<std::streamsize>(chunk));
    if (in.bad()) throw ContentError(file, "", "can't read the file");
    const auto got = static_cast<std::size_t>(in.gcount());
    text.resize(at + got);
    if (text.size() > kMaxFileBytes) tooLarge();
    if (got < chunk) break;
    chunk = std::min(std::size_t{64} << 10, kMaxFileBytes + 1 - text.size());
  }
  return text;
}

Json ReadJsonFile(const std::string& file, JsonEcho echo) { return ParseJson(ReadContentFile(file), file, echo); }

void AppendPointerKey(std::string& pointer, std::string_view key) {
  pointer += '/';
  for (char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

std::string PointerJoin(const std::string& base, std::string_view key) {
  std::string out = base;
  AppendPointerKey(out, key);
  return out;
}

std::string PointerJoin(const std::string& base, std::size_t index) { return base + "/" + std::to_string(index); }

const char* KindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

std::string Describe(const Json& v) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return v.empty() ? "an empty list" : "a list of " + std::to_string(v.size());
  constexpr std::size_t kMax = 60;
  std::string s = v.dump();
  if (s.size() > kMax) s = s.substr(0, kMax) + "...";
  return s;
}

}  // namespace engine::content
