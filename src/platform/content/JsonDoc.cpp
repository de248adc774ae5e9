/*
 * Turns the text of a content file into a compact read-only tree and spells out where a value sits
 * when a message needs it. JsonDoc::Parse first runs JsonReader over the text; if that returns
 * false, the blocks it filled are dropped and Copy rebuilds the tree from what ParseJson returns.
 * Both ways take their room from JsonDoc::Allocate, so nodes hold plain pointers into the
 * document's blocks or its text and own nothing themselves. Lookups on the finished tree are
 * linear walks, and the pointer functions find a value by its address, not by comparing contents.
 */
#include "platform/content/JsonDoc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/content/ContentError.h"

namespace engine::content {

// The quick reader: a recursive descent over the text that gives up (returns false) at anything it
// is not sure to read exactly as ParseJson does; the caller then lets ParseJson read the file.
class JsonReader {
 public:
  // The tree keeps views into this text, so it must stay in place for as long as the tree is used,
  // not just while reading.
  JsonReader(JsonDoc& doc, std::string_view text) : doc_(doc), p_(text.data()), end_(text.data() + text.size()) {}

  // Text left over after the root value fails the last test, and an empty text fails in Value;
  // both then go to ParseJson.
  bool Document(JsonNode& out) { return Space() && Value(out, 0) && Space() && p_ == end_; }

 private:
  // Objects with more members than this, which content hardly has, go the slow way rather than
  // needing a faster check for duplicate keys.
  static constexpr std::size_t kMaxMembers = 64;

  // Whitespace and comments, as the JSON library skips them between tokens.
  bool Space() {
    // White space and comments can alternate, so this goes round until neither follows. Reaching
    // the end of the text is still true: callers test p_ against end_ before they read a byte.
    for (;;) {
      while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
      if (p_ == end_ || *p_ != '/') return true;
      // A lone '/' as the last byte: reading p_[1] would run past the end.
      if (end_ - p_ < 2) return false;
      if (p_[1] == '/') {
        p_ += 2;
        while (p_ != end_ && *p_ != '\n' && *p_ != '\r') {
          if (*p_ == '\0') return false;  // the library ends a comment there too: leave it the case
          ++p_;
        }
      } else if (p_[1] == '*') {
        p_ += 2;
        for (;;) {
          if (p_ == end_ || *p_ == '\0') return false;
          if (*p_ == '*' && p_ + 1 != end_ && p_[1] == '/') break;
          ++p_;
        }
        p_ += 2;
      } else {
        return false;
      }
    }
  }

  // Expects p_ on the first byte of a value and leaves it just past the last one. On false, out
  // and the shared stacks may be half filled, which is harmless only because the whole read is
  // then given up.
  bool Value(JsonNode& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth);
      case '[': return Array(out, depth);
      case '"': {
        std::string_view s;
        if (!String(s)) return false;
        out.kind_ = JsonNode::Kind::String;
        out.s_ = s.data();
        out.count_ = static_cast<std::uint32_t>(s.size());
        return true;
      }
      case 't': return Literal("true", out, JsonNode::Kind::Bool, true);
      case 'f': return Literal("false", out, JsonNode::Kind::Bool, false);
      case 'n': return Literal("null", out, JsonNode::Kind::Null, false);
      default: return Number(out);
    }
  }

  // Only the word itself is compared. In "truex" the 'x' is left behind, and AfterItem or Document
  // refuses it.
  bool Literal(std::string_view word, JsonNode& out, JsonNode::Kind kind, bool value) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    p_ += word.size();
    out.kind_ = kind;
    out.b_ = value;
    return true;
  }

  // Gets every first byte the other cases don't take, so stray characters are refused here too.
  // The text is checked against the JSON number grammar before it is converted; a fraction or an
  // exponent makes it a Float, even for "1.0".
  bool Number(JsonNode& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    auto digits = [&] {
      const char* from = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ != from;
    };
    if (p_ == end_) return false;
    // No digit may follow a leading zero: "012" is read as 0 and the caller stops at the "12" left
    // over.
    if (*p_ == '0') {
      ++p_;
    } else if (!digits()) {
      return false;
    }
    bool integer = true;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
      integer = false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
      integer = false;
    }
    if (integer) {
      // Integers past 64 bits become floats in the library: left to it.
      std::uint64_t v = 0;
      for (const char* d = start + (negative ? 1 : 0); d != p_; ++d) {
        const auto digit = static_cast<std::uint64_t>(*d - '0');
        // Tests before multiplying, so v never wraps. For 18446744073709551615 the last step has v
        // = 1844674407370955161 and the bound is the same number, so it passes; with a final 6 the
        // bound is one lower and the number is refused.
        if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        v = v * 10 + digit;
      }
      if (negative) {
        constexpr auto kMagnitudeOfMin = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
        if (v > kMagnitudeOfMin) return false;
        out.kind_ = JsonNode::Kind::Integer;
        // The magnitude 9223372036854775808 does not fit a signed 64-bit integer, so the minimum
        // is given directly instead of by negating.
        out.i_ = v == kMagnitudeOfMin ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(v);
      } else {
        out.kind_ = JsonNode::Kind::Unsigned;
        out.u_ = v;
      }
      return true;
    }
    // Correctly rounded, as the library's strtod; anything out of the ordinary range is left to it.
    double d = 0;
    const auto [end, ec] = std::from_chars(start, p_, d);
    if (ec != std::errc() || end != p_ || !std::isfinite(d)) return false;
    out.kind_ = JsonNode::Kind::Float;
    out.d_ = d;
    return true;
  }

  // The length of the UTF-8 sequence at p_ if it is one the library accepts, else 0.
  std::size_t Utf8() const {
    const auto at = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    // The bounds test comes first, so a sequence cut off by the end of the text gives 0 rather
    // than a read past it.
    const auto in = [&](std::ptrdiff_t i, unsigned lo, unsigned hi) {
      return i < end_ - p_ && at(i) >= lo && at(i) <= hi;
    };
    const unsigned c = at(0);
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte sequences begin at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
      // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
      // would encode a surrogate.
      const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      return in(1, lo, hi) && in(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
      // pass U+10FFFF.
      const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      return in(1, lo, hi) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
  }

  bool Hex4(unsigned& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      out <<= 4;
      if (c >= '0' && c <= '9') {
        out |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        out |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        out |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // A string at p_ ('"'): a view into the text, or into the document when it had escapes.
  bool String(std::string_view& out) {
    // From here p_ is past the opening quote, and start marks the first byte of the contents.
    const char* start = ++p_;
    bool escaped = false;
    scratch_.clear();
    for (;;) {
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      // JSON allows control characters in a string only as escapes, so a raw line break or tab
      // ends the quick read.
      if (c < 0x20) return false;
      if (c < 0x80 && c != '\\') {
        if (escaped) scratch_ += static_cast<char>(c);
        ++p_;
        continue;
      }
      if (c >= 0x80) {
        const std::size_t n = Utf8();
        if (n == 0) return false;
        if (escaped) scratch_.append(p_, n);
        p_ += n;
        continue;
      }
      // Nothing is copied until the first escape, which brings over all that was passed so far.
      // For ab\ncd the buffer gets "ab", then the line break, then c and d one at a time.
      if (!escaped) scratch_.assign(start, p_);
      escaped = true;
      if (++p_ == end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"': scratch_ += '"'; break;
        case '\\': scratch_ += '\\'; break;
        case '/': scratch_ += '/'; break;
        case 'b': scratch_ += '\b'; break;
        case 'f': scratch_ += '\f'; break;
        case 'n': scratch_ += '\n'; break;
        case 'r': scratch_ += '\r'; break;
        case 't': scratch_ += '\t'; break;
        case 'u': {
          unsigned cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate with no high one before it is not a character.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(scratch_, cp);
          break;
        }
        default: return false;
      }
    }
    if (!escaped) {
      out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    } else {
      // The buffer is reused by the next string, so the decoded text has to move into the
      // document.
      char* copy = static_cast<char*>(doc_.Allocate(scratch_.size()));
      std::memcpy(copy, scratch_.data(), scratch_.size());
      out = std::string_view(copy, scratch_.size());
    }
    ++p_;  // the closing quote
    return true;
  }

  // Containers collect their values on a stack shared by every level, then move them into the
  // document in one block.
  bool Array(JsonNode& out, int depth) {
    // The root has depth 0, so exactly kMaxDepth containers may nest, the same limit
    // LimitedBuilder applies.
    if (depth >= kMaxDepth) return false;  // the library names the pointer
    ++p_;
    // Marks where this list's elements begin. In [1,[2,3],4] the inner list starts at base 1,
    // pushes 2 and 3, and Keep cuts the stack back to one entry before the inner node itself is
    // pushed; the outer list ends with three.
    const std::size_t base = items_.size();
    if (!Space()) return false;
    if (p_ != end_ && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        // Read into a local, not into the stack: nested lists push to items_ and may move its
        // storage.
        JsonNode v;
        if (!Value(v, depth + 1)) return false;
        items_.push_back(v);
        const After next = AfterItem(']');
        if (next == After::Fault) return false;
        if (next == After::Closed) break;
      }
    }
    out.kind_ = JsonNode::Kind::Array;
    out.count_ = static_cast<std::uint32_t>(items_.size() - base);
    out.items_ = Keep(items_, base);
    return true;
  }

  bool Object(JsonNode& out, int depth) {
    if (depth >= kMaxDepth) return false;
    ++p_;
    const std::size_t base = members_.size();
    if (!Space()) return false;
    if (p_ != end_ && *p_ == '}') {
      ++p_;
    } else {
      for (;;) {
        JsonNode::Member m;
        // A '}' right after a ',' also ends here, so a trailing comma goes to ParseJson.
        if (p_ == end_ || *p_ != '"' || !String(m.key)) return false;
        // A key written twice is a fault, which ParseJson names.
        if (members_.size() - base >= kMaxMembers) return false;
        // Compares decoded keys, so a key spelt with escapes equals its plain form. Starting at
        // base leaves out the members of the enclosing objects, which may use the same names.
        for (std::size_t i = base; i < members_.size(); ++i)
          if (members_[i].key == m.key) return false;
        if (!Space() || p_ == end_ || *p_ != ':') return false;
        ++p_;
        // m.key stays valid while the value is read, since it points into the text or a block and
        // not into scratch_.
        if (!Space() || !Value(m.value, depth + 1)) return false;
        members_.push_back(m);
        const After next = AfterItem('}');
        if (next == After::Fault) return false;
        if (next == After::Closed) break;
      }
    }
    out.kind_ = JsonNode::Kind::Object;
    out.count_ = static_cast<std::uint32_t>(members_.size() - base);
    out.members_ = Keep(members_, base);
    return true;
  }

  // After an element or member: the list closes with `close`, goes on after a ',', or is not sure.
  enum class After { Closed, More, Fault };
  After AfterItem(char close) {
    if (!Space() || p_ == end_) return After::Fault;
    if (*p_ == close) {
      ++p_;
      return After::Closed;
    }
    if (*p_ != ',') return After::Fault;
    ++p_;
    // More leaves p_ on the first byte of the next entry, or at the end, which the caller tests.
    return Space() ? After::More : After::Fault;
  }

  // Moves the entries a list or object pushed from `base` on into the document's blocks.
  template <class T>
  const T* Keep(std::vector<T>& stack, std::size_t base) {
    const std::size_t n = stack.size() - base;
    auto* kept = static_cast<T*>(doc_.Allocate(n * sizeof(T)));
    std::copy(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end(), kept);
    // Only the entries themselves are moved; what they point to is already in a block or the text,
    // so shrinking the stack breaks no pointer.
    stack.resize(base);
    return kept;
  }

  JsonDoc& doc_;
  const char* p_;
  const char* end_;
  // Entries of all the lists still open, the innermost on top; members_ does the same for objects.
  std::vector<JsonNode> items_;
  std::vector<JsonNode::Member> members_;
  std::string scratch_;
};

// The text is moved into text_ before Parse runs, because the views in the tree must point at the
// document's own copy.
JsonDoc::JsonDoc(std::string text, const std::string& file, std::string_view expected) : text_(std::move(text)) {
  Parse(file, expected);
}

JsonDoc::JsonDoc(const std::string& file) : JsonDoc(ReadContentFile(file), file) {}

JsonDoc::~JsonDoc() = default;

void* JsonDoc::Allocate(std::size_t bytes) {
  // Rounds up to a multiple of 8, so the next piece is aligned as well: 13 bytes take 16.
  bytes = (bytes + 7) & ~std::size_t{7};
  if (bytes > left_) {
    // A tree takes about as much room as its text: the first block fits most files whole.
    const std::size_t size = std::max(bytes, nextBlock_);
    blocks_.emplace_back(new std::byte[size]);  // not zeroed: every byte handed out is written
    // What was left of the previous block is given up. Older blocks are kept and never move, so
    // pointers already handed out stay valid.
    free_ = blocks_.back().get();
    left_ = size;
    nextBlock_ = size * 2;
  }
  void* at = free_;
  free_ += bytes;
  left_ -= bytes;
  return at;
}

void JsonDoc::Parse(const std::string& file, std::string_view expected) {
  // Counts and lengths are 32 bits: far beyond the largest content file.
  if (text_.size() > std::numeric_limits<std::uint32_t>::max())
    throw ContentError(file, "", "the text is too large to read");
  // A text of 10000 bytes gets a first block of 12500; small files get 4096.
  nextBlock_ = std::max<std::size_t>(4096, text_.size() + text_.size() / 4);
  {
    JsonReader reader(*this, text_);
    quick_ = reader.Document(root_);
  }
  if (quick_) return;
  // The tree of the abandoned read goes. free_ still points into a freed block, so left_ must be 0
  // to make the next request for room start a new one.
  blocks_.clear();
  left_ = 0;
  root_ = Copy(ParseJson(text_, file, JsonEcho::Quote, expected));  // throws the fault with its line and column
}

// Strings and keys are copied because the Json they come from is a temporary that is gone once
// Parse ends. The recursion is bounded, as ParseJson has already refused nesting past kMaxDepth.
JsonNode JsonDoc::Copy(const Json& v) {
  JsonNode n;
  switch (v.type()) {
    case Json::value_t::boolean:
      n.kind_ = JsonNode::Kind::Bool;
      n.b_ = v.get<bool>();
      break;
    case Json::value_t::number_integer:
      n.kind_ = JsonNode::Kind::Integer;
      n.i_ = v.get<std::int64_t>();
      break;
    case Json::value_t::number_unsigned:
      n.kind_ = JsonNode::Kind::Unsigned;
      n.u_ = v.get<std::uint64_t>();
      break;
    case Json::value_t::number_float:
      n.kind_ = JsonNode::Kind::Float;
      n.d_ = v.get<double>();
      break;
    case Json::value_t::string: {
      const std::string& s = v.get_ref<const std::string&>();
      char* copy = static_cast<char*>(Allocate(s.size()));
      std::memcpy(copy, s.data(), s.size());
      n.kind_ = JsonNode::Kind::String;
      n.s_ = copy;
      n.count_ = static_cast<std::uint32_t>(s.size());
      break;
    }
    case Json::value_t::array: {
      // The whole array is reserved before its children are copied, which keeps siblings side by
      // side; the children's own room comes after it or in another block.
      auto* items = static_cast<JsonNode*>(Allocate(v.size() * sizeof(JsonNode)));
      for (std::size_t i = 0; i < v.size(); ++i) items[i] = Copy(v[i]);
      n.kind_ = JsonNode::Kind::Array;
      n.count_ = static_cast<std::uint32_t>(v.size());
      n.items_ = items;
      break;
    }
    case Json::value_t::object: {
      auto* members = static_cast<JsonNode::Member*>(Allocate(v.size() * sizeof(JsonNode::Member)));
      std::size_t i = 0;
      for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        char* key = static_cast<char*>(Allocate(it.key().size()));
        std::memcpy(key, it.key().data(), it.key().size());
        members[i].key = std::string_view(key, it.key().size());
        members[i].value = Copy(it.value());
      }
      n.kind_ = JsonNode::Kind::Object;
      n.count_ = static_cast<std::uint32_t>(v.size());
      n.members_ = members;
      break;
    }
    default: break;  // null (a parsed document holds nothing else)
  }
  return n;
}

const JsonNode* JsonNode::find(std::string_view key) const {
  // For anything but an object begin and end are both null, so the loop does not run and the
  // answer is null.
  for (const Member& m : *this)
    if (m.key == key) return &m.value;
  return nullptr;
}

const JsonNode& JsonNode::operator[](std::string_view key) const {
  // One shared null value, so lookups can be chained: with "a" absent, node["a"]["b"] is null too.
  // It lies outside the document, so no pointer can be found for it.
  static const JsonNode none{};
  const JsonNode* v = find(key);
  return v ? *v : none;
}

Json JsonNode::ToJson() const {
  switch (kind_) {
    case Kind::Null: return Json();
    case Kind::Bool: return Json(b_);
    case Kind::Integer: return Json(i_);
    case Kind::Unsigned: return Json(u_);
    case Kind::Float: return Json(d_);
    case Kind::String: return Json(std::string(string()));
    case Kind::Array: {
      Json a = Json::array();
      for (std::size_t i = 0; i < count_; ++i) a.push_back(items_[i].ToJson());
      return a;
    }
    case Kind::Object: {
      Json o = Json::object();
      for (const Member& m : *this) o[std::string(m.key)] = m.value.ToJson();
      return o;
    }
  }
  return Json();
}

namespace {

void AppendIndex(std::string& out, std::size_t index) {
  // Room for the 20 digits of the largest 64-bit index; no terminator is needed, since the end is
  // passed on.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
  out.append(digits, end);
}

// Appends the path from `from` down to `value`; false (and `out` as it was) when it is not below.
bool PathTo(const JsonNode& from, const JsonNode* value, std::string& out) {
  // Compares addresses: value must be the node inside the tree itself, as a copy of it is not
  // found.
  if (&from == value) return true;
  const std::size_t mark = out.size();
  if (from.is_array()) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      out += '/';
      AppendIndex(out, i);
      if (PathTo(from[i], value, out)) return true;
      // Takes back the step that led nowhere. Looking for the 3 in {"a":[1],"b":[2,3]} tries /a,
      // /a/0, /b and /b/0 before it stops at /b/1.
      out.resize(mark);
    }
  } else if (from.is_object()) {
    for (const JsonNode::Member& m : from) {
      AppendPointerKey(out, m.key);
      if (PathTo(m.value, value, out)) return true;
      out.resize(mark);
    }
  }
  return false;
}

}  // namespace

// An empty result means either the document itself or a value that is not in it.
std::string PointerOf(const JsonNode& document, const JsonNode& value) {
  std::string out;
  PathTo(document, &value, out);
  return out;
}

void Where::AppendTo(std::string& out) const {
  if (!parent_) {
    if (document_) PathTo(*document_, value_, out);
    return;
  }
  // The levels above write first, so the steps come out from the root down: a key "objects", an
  // index 3 and a key "name" give /objects/3/name.
  parent_->AppendTo(out);
  if (isKey_) {
    AppendPointerKey(out, key_);
  } else {
    out += '/';
    AppendIndex(out, index_);
  }
}

std::string Describe(const JsonNode& v) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return v.empty() ? "an empty list" : "a list of " + std::to_string(v.size());
  // Only single values get here, so the conversion copies no tree; the Json version cuts long text
  // short.
  return Describe(v.ToJson());
}

}  // namespace engine::content
