#include "platform/content/JsonFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/content/ContentError.h"

namespace engine::content {
namespace {

namespace fs = std::filesystem;

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `text` cut to at most `max` characters, never inside one.
std::string Clip(std::string_view text, std::size_t max) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Continuation(text[i])) continue;
    if (chars++ == max) return std::string(text.substr(0, i)) + "...";
  }
  return std::string(text);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A walk over the text of a file that parsed, to find where a value is. It knows just enough JSON
// to skip values (strings, numbers and literals, lists and objects) and the comments between them.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {
    if (t_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;  // a UTF-8 byte-order mark, as the library skips it
  }
  std::size_t at() const { return p_; }
  bool done() const { return p_ >= t_.size(); }
  char peek() const { return done() ? '\0' : t_[p_]; }
  void next() { ++p_; }

  void Space() {
    for (;;) {
      while (!done() && IsSpace(t_[p_])) ++p_;
      if (t_.substr(p_, 2) == "//") {
        while (!done() && t_[p_] != '\n' && t_[p_] != '\r') ++p_;
      } else if (t_.substr(p_, 2) == "/*") {
        const std::size_t close = t_.find("*/", p_ + 2);
        p_ = close == std::string_view::npos ? t_.size() : close + 2;
      } else {
        return;
      }
    }
  }

  // A string at p_, its escapes decoded into `out` (when given).
  bool String(std::string* out) {
    if (peek() != '"') return false;
    ++p_;
    while (!done()) {
      const char c = t_[p_++];
      if (c == '"') return true;
      if (c != '\\') {
        if (out) *out += c;
        continue;
      }
      if (done()) return false;
      const char e = t_[p_++];
      if (!out) {
        if (e == 'u') p_ += 4;
        continue;
      }
      switch (e) {
        case 'b': *out += '\b'; break;
        case 'f': *out += '\f'; break;
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF && t_.substr(p_, 2) == "\\u") {
            p_ += 2;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4() - 0xDC00);
          }
          AppendUtf8(*out, cp);
          break;
        }
        default: *out += e;
      }
    }
    return false;
  }

  // Skips one value; false on what is not one (the text did not parse after all).
  bool Value(int depth = 0) {
    if (depth > kMaxDepth) return false;
    const char c = peek();
    if (c == '"') return String(nullptr);
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      next();
      Space();
      if (peek() == close) {
        next();
        return true;
      }
      for (;;) {
        if (c == '{') {
          if (!String(nullptr)) return false;
          Space();
          if (peek() != ':') return false;
          next();
          Space();
        }
        if (!Value(depth + 1)) return false;
        Space();
        if (peek() == close) {
          next();
          return true;
        }
        if (peek() != ',') return false;
        next();
        Space();
      }
    }
    const std::size_t from = p_;
    while (!done() && !IsSpace(t_[p_]) && t_[p_] != ',' && t_[p_] != ']' && t_[p_] != '}' && t_[p_] != '/') ++p_;
    return p_ != from;
  }

 private:
  unsigned Hex4() {
    unsigned v = 0;
    for (int i = 0; i < 4 && !done(); ++i) {
      const char h = t_[p_++];
      v = v * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
    }
    return v;
  }
  std::string_view t_;
  std::size_t p_ = 0;
};

// The steps of a pointer, unescaped ("~1" is '/', "~0" is '~').
std::vector<std::string> Steps(std::string_view pointer) {
  std::vector<std::string> steps;
  std::size_t i = 0;
  while (i < pointer.size() && pointer[i] == '/') {
    std::string step;
    for (++i; i < pointer.size() && pointer[i] != '/'; ++i) {
      if (pointer[i] == '~' && i + 1 < pointer.size() && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
        step += pointer[++i] == '0' ? '~' : '/';
      } else {
        step += pointer[i];
      }
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

// Walks `s` to the value `pointer` names; `key` gets the offset of its key when it is a member.
// `skip` matches of the last key are passed over (1: the second time a key is written).
bool Walk(Scanner& s, std::string_view pointer, std::size_t& key, int skip = 0) {
  key = kNowhere;
  s.Space();
  const std::vector<std::string> steps = Steps(pointer);
  for (std::size_t n = 0; n < steps.size(); ++n) {
    const std::string& step = steps[n];
    const bool last = n + 1 == steps.size();
    if (s.peek() == '[') {
      std::size_t index = 0;
      const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
      if (ec != std::errc() || end != step.data() + step.size()) return false;
      s.next();
      s.Space();
      for (std::size_t i = 0; i < index; ++i) {
        if (!s.Value()) return false;
        s.Space();
        if (s.peek() != ',') return false;
        s.next();
        s.Space();
      }
      if (s.peek() == ']') return false;
      key = kNowhere;
    } else if (s.peek() == '{') {
      s.next();
      for (int matches = 0;;) {
        s.Space();
        const std::size_t at = s.at();
        std::string name;
        if (!s.String(&name)) return false;
        s.Space();
        if (s.peek() != ':') return false;
        s.next();
        s.Space();
        if (name == step && (!last || matches++ == skip)) {
          key = at;
          break;
        }
        if (!s.Value()) return false;
        s.Space();
        if (s.peek() != ',') return false;
        s.next();
      }
    } else {
      return false;
    }
  }
  return true;
}

// Builds the document like the library's own DOM builder, refusing nesting past kMaxDepth and keys
// written twice. It keeps where it is (the key or index of each open level) so that a fault names
// the JSON pointer, and says in plain words what the usual slips are (a missing or trailing comma,
// an empty file).
class LimitedBuilder {
 public:
  LimitedBuilder(Json& root, const std::string& text, const std::string& file, JsonEcho echo, std::string_view expected)
      : dom_(root, /*allow_exceptions=*/false), text_(text), file_(file), echo_(echo), expected_(expected) {}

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
    Level& level = levels_.back();
    level.key = k;
    if (!level.keys.insert(k).second) TwiceWritten();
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
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e);

 private:
  struct Level {
    bool array;
    std::size_t next = 0;  // index of the next element of a list
    std::string key;       // the member being read of an object
    std::unordered_set<std::string> keys;
  };

  // A value starts: in a list it takes the next index.
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().next;
    return true;
  }

  bool Open(bool array) {
    Value();
    if (static_cast<int>(levels_.size()) >= kMaxDepth)
      Fail(Pointer(), "values nest deeper than the limit of " + std::to_string(kMaxDepth) + " levels", kNowhere);
    levels_.push_back(Level{array, 0, {}, {}});
    return true;
  }

  // The pointer of the value being read: every open level with its key or last index.
  std::string Pointer(std::size_t levels = std::string::npos) const {
    std::string pointer;
    for (std::size_t i = 0; i < std::min(levels, levels_.size()); ++i) {
      const Level& l = levels_[i];
      if (l.array) {
        if (l.next == 0) break;
        pointer = PointerJoin(pointer, l.next - 1);
      } else {
        if (l.keys.empty()) break;
        AppendPointerKey(pointer, l.key);
      }
    }
    return pointer;
  }

  [[noreturn]] void TwiceWritten() {
    const std::string object = Pointer(levels_.size() - 1);
    const std::string key = levels_.back().key;
    std::size_t first = kNowhere, second = kNowhere;
    Scanner a(text_), b(text_);
    Walk(a, PointerJoin(object, key), first);
    Walk(b, PointerJoin(object, key), second, 1);
    // Where values are never shown the key is not quoted: in broken text a value can read as a key.
    std::string reason = echo_ == JsonEcho::Never ? std::string("a key is written twice in one object")
                                                  : "the key \"" + Clip(key, 60) + "\" is written twice in one object";
    if (first != kNowhere) reason += " (first at " + PositionOf(text_, first).str() + ")";
    Fail(PointerJoin(object, key), reason, second);
  }

  [[noreturn]] void Fail(const std::string& pointer, const std::string& reason, std::size_t offset) const {
    // In a file whose values are never shown (secrets), a fault names no pointer either: in broken
    // text what reads as a key may be a value. Its line and column still say where.
    throw ContentError(file_, echo_ == JsonEcho::Never ? std::string() : pointer, reason,
                       offset == kNowhere ? TextPosition{} : PositionOf(text_, offset));
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  const std::string& text_;
  const std::string& file_;
  JsonEcho echo_;
  std::string_view expected_;
  std::vector<Level> levels_;
};

// What the parser says went wrong, without its own prefix ("[json.exception.parse_error.101] parse
// error at line 1, column 2: "). With JsonEcho::Never the text it quotes ("; last read: '...'", the
// literal of a number out of range) is left out; otherwise it is cut to a readable length.
constexpr int kNumberOutOfRange = 406;  // the library's error id

std::string Detail(const nlohmann::detail::exception& e, const std::string& lastToken, JsonEcho echo) {
  constexpr std::size_t kMax = 200;
  if (e.id == kNumberOutOfRange) {
    if (echo == JsonEcho::Never) return "a number out of range";
    return "number out of range: " + Clip(lastToken, kMax);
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
  return Clip(detail, kMax);
}

// Where the token that ends before `end` starts: a string back to its opening quote, a number or
// literal back to its first character, anything else is one character.
std::size_t TokenStart(const std::string& text, std::size_t end) {
  if (end == 0 || end > text.size()) return std::min(end, text.size());
  std::size_t i = end - 1;
  const auto word = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '+' ||
           c == '.';
  };
  if (text[i] == '"') {
    while (i > 0) {
      --i;
      if (text[i] != '"') continue;
      std::size_t slashes = 0;
      while (i > slashes && text[i - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) return i;
    }
    return 0;
  }
  if (!word(text[i])) return i;
  while (i > 0 && word(text[i - 1])) --i;
  return i;
}

// The last character before `at` that is not white space, or npos.
std::size_t Before(const std::string& text, std::size_t at) {
  while (at > 0) {
    --at;
    if (!IsSpace(text[at])) return at;
  }
  return std::string::npos;
}

bool LimitedBuilder::parse_error(std::size_t position, const std::string& lastToken,
                                 const nlohmann::detail::exception& e) {
  const std::string pointer = Pointer();
  // The list or object being read, for the slips between its values.
  const std::string container = levels_.empty() ? std::string() : Pointer(levels_.size() - 1);
  if (e.id == kNumberOutOfRange) {
    // A number out of range is read whole before it is refused: point at its first character.
    Fail(pointer, Detail(e, lastToken, echo_), TokenStart(text_, position));
  }
  const std::string what = e.what();
  const auto says = [&](const char* words) { return what.find(words) != std::string::npos; };
  const std::size_t end = std::min(position, text_.size());
  const std::size_t start = TokenStart(text_, end);
  if (says("unexpected end of input") && levels_.empty()) {
    Scanner s(text_);
    s.Space();
    if (s.done())
      Fail("", expected_.empty() ? std::string("the file is empty") : "the file is empty: " + std::string(expected_),
           kNowhere);
  }
  if (echo_ == JsonEcho::Never) {
    // A file whose values are never shown gets the parser's plain words without the kind of token it
    // met: in broken text where a value ends is unsure, so the kind would follow from the values.
    std::string detail = Detail(e, lastToken, echo_);
    if (const std::size_t dash = detail.find(" - "); dash != std::string::npos) {
      const std::size_t semi = detail.find("; ", dash);
      detail.erase(dash, semi == std::string::npos ? std::string::npos : semi - dash);
    }
    std::size_t at = end > 0 ? end - 1 : 0;
    while (at > 0 && at < text_.size() && Continuation(text_[at])) --at;
    if (says("unexpected end of input")) at = text_.size();
    Fail(pointer, "bad JSON: " + detail, at);
  }
  if (says("unexpected ','")) {
    const std::size_t before = Before(text_, start);
    if (before != std::string::npos && text_[before] == ',') Fail(container, "two ',' in a row: remove one", start);
  }
  if (says("unexpected '}'") || says("unexpected ']'")) {
    const std::size_t comma = Before(text_, start);
    if (comma != std::string::npos && text_[comma] == ',')
      Fail(container, std::string("a ',' before '") + text_[start] + "' ends nothing: remove it", comma);
  }
  if (says("unexpected end of input") && !levels_.empty()) {
    const bool list = levels_.back().array;
    Fail(container,
         std::string("the file ends before this ") + (list ? "list" : "object") + " is closed: a '" +
             (list ? "]" : "}") + "' is missing",
         text_.size());
  }
  const bool valueNext = says("unexpected string literal") || says("unexpected number literal") ||
                         says("unexpected true literal") || says("unexpected false literal") ||
                         says("unexpected null literal") || says("unexpected '['") || says("unexpected '{'");
  if (valueNext) {
    if (says("while parsing object - ") && says("expected '}'"))
      Fail(container, "a ',' is missing before this member (or a '}' before it)", start);
    if (says("while parsing array - ") && says("expected ']'"))
      Fail(container, "a ',' is missing before this element (or a ']' before it)", start);
    if (says("while parsing object separator - ")) Fail(pointer, "a ':' is missing after the key", start);
  }
  // The library stops after the byte it could not take: that byte's character is the place.
  std::size_t at = end > 0 ? end - 1 : 0;
  while (at > 0 && at < text_.size() && Continuation(text_[at])) --at;
  Fail(pointer, "bad JSON: " + Detail(e, lastToken, echo_), at);
}

}  // namespace

Json ParseJson(const std::string& text, const std::string& file, JsonEcho echo, std::string_view expected) {
  const auto fail = [&](const std::string& reason, std::size_t at) {
    throw ContentError(file, "", reason, at == kNowhere ? TextPosition{} : PositionOf(text, at));
  };
  // The JSON library would read UTF-16 as bytes and stop at its first NUL as at the end of the text.
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
    fail("the file is UTF-16 text (it starts with a UTF-16 byte-order mark): save it as UTF-8", kNowhere);
  if (text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0'))
    fail("the file looks like UTF-16 text (every other byte is 0): save it as UTF-8", kNowhere);
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    fail("a NUL byte: a content file is UTF-8 text, and nothing after it would be read", nul);
  Json root;
  LimitedBuilder builder(root, text, file, echo, expected);
  Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  return root;
}

std::size_t OffsetOf(std::string_view text, std::string_view pointer) {
  Scanner s(text);
  std::size_t key = kNowhere;
  if (!Walk(s, pointer, key)) return kNowhere;
  return key != kNowhere ? key : s.at();
}

std::string_view ValueTextOf(std::string_view text, std::string_view pointer) {
  Scanner s(text);
  std::size_t key = kNowhere;
  if (!Walk(s, pointer, key)) return {};
  const std::size_t from = s.at();
  if (!s.Value()) return {};
  return text.substr(from, s.at() - from);
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

TextPosition PositionOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  TextPosition at{1, 1};
  // An editor does not show a byte-order mark: it takes no column.
  const std::size_t from = text.substr(0, 3) == "\xEF\xBB\xBF" && offset >= 3 ? 3 : 0;
  for (std::size_t i = from; i < offset; ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else if (!Continuation(text[i])) {
      ++at.column;
    }
  }
  return at;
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
    throw ContentError(file, "",
                       "the file is larger than the limit of " + std::to_string(kMaxFileBytes >> 20) +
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

Json ReadJsonFile(const std::string& file, JsonEcho echo, std::string_view expected) {
  return ParseJson(ReadContentFile(file), file, echo, expected);
}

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
