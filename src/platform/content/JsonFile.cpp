#include "platform/content/JsonFile.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/content/ContentError.h"

namespace engine::content {

Json ParseJson(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    // The parser reports the byte it stopped at; line and column are counted here so that they match
    // what an editor shows (1-based, columns in bytes).
    const std::size_t stop = std::min<std::size_t>(e.byte, text.size());
    const std::size_t at = stop > 0 ? stop - 1 : 0;
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i)
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    std::string detail = e.what();
    // Drop the library's own prefix ("[json.exception.parse_error.101] parse error at line 1, column 2: ").
    if (auto p = detail.find("syntax error"); p != std::string::npos) {
      detail = detail.substr(p);
    } else if (auto q = detail.rfind(": "); q != std::string::npos) {
      detail = detail.substr(q + 2);
    }
    std::ostringstream reason;
    reason << "bad JSON at line " << line << ", column " << (at - lineStart + 1) << ": " << detail;
    throw ContentError(file, "", reason.str());
  }
}

Json ReadJsonFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file, "", "can't read the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseJson(text, file);
}

std::string PointerJoin(const std::string& base, std::string_view key) {
  std::string out = base;
  out += '/';
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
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
  std::string s = v.dump();
  constexpr std::size_t kMax = 60;
  if (s.size() > kMax) s = s.substr(0, kMax) + "...";
  return s;
}

}  // namespace engine::content
