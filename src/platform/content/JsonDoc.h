#pragma once
// JsonDoc: a read-only JSON tree for the files the loader builds objects from (scenes, prefabs, data
// assets), made for reading once and throwing away.
//
// The whole tree sits in a few large blocks (nodes 16 bytes, members 32), strings without escapes
// are views into the file's own text, and the tree goes away in one piece: no allocation per value
// on the way in, no walk to free it on the way out.
//
// The language is exactly ParseJson's (comments allowed, the same limits and faults). A quick reader
// takes what it is sure of; anything else (a fault, a key written twice, a number it would have to
// round differently, a byte-order mark, a NUL byte...) goes to ParseJson, which either throws the
// fault with its line and column or gives the tree that is copied over. So the tree is always the one
// ParseJson would give, and a fault is always ParseJson's message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/content/JsonFile.h"

namespace engine::content {

class JsonNode {
 public:
  // Integer: an integer written with a minus (int64); Unsigned: one without (uint64), as the JSON
  // library keeps them.
  enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
  struct Member;

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_boolean() const { return kind_ == Kind::Bool; }
  bool is_number() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
  bool is_number_integer() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
  bool is_string() const { return kind_ == Kind::String; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_object() const { return kind_ == Kind::Object; }

  // Elements of a list or members of an object (0 for anything else).
  std::size_t size() const { return is_array() || is_object() ? count_ : 0; }
  bool empty() const { return size() == 0; }
  // The i-th element of a list (i < size()).
  const JsonNode& operator[](std::size_t i) const { return items_[i]; }
  // The members of an object in the order written (empty for anything else).
  const Member* begin() const;
  const Member* end() const;
  // The member `key` of an object, or null.
  const JsonNode* find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // The member `key`, or a null value when there is none.
  const JsonNode& operator[](std::string_view key) const;

  bool boolean() const { return b_; }
  std::string_view string() const { return {s_, count_}; }
  // As the JSON library's get<T>: any number converts to any arithmetic type; bool and std::string
  // only from their own kind (the caller checks the kind first).
  template <class T>
  T get() const {
    if constexpr (std::is_same_v<T, bool>) {
      return b_;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return std::string(string());
    } else {
      switch (kind_) {
        case Kind::Integer: return static_cast<T>(i_);
        case Kind::Unsigned: return static_cast<T>(u_);
        case Kind::Float: return static_cast<T>(d_);
        default: return T{};
      }
    }
  }

  // The same value as the JSON library holds it (for messages: Describe, dump()).
  Json ToJson() const;

 private:
  friend class JsonDoc;
  friend class JsonReader;
  Kind kind_ = Kind::Null;
  std::uint32_t count_ = 0;  // string length, element or member count
  union {
    bool b_;
    std::int64_t i_;
    std::uint64_t u_;
    double d_;
    const char* s_;
    const JsonNode* items_;
    const Member* members_;
  };
};

struct JsonNode::Member {
  std::string_view key;
  JsonNode value;
};

inline const JsonNode::Member* JsonNode::begin() const { return is_object() ? members_ : nullptr; }
inline const JsonNode::Member* JsonNode::end() const { return is_object() ? members_ + count_ : nullptr; }

// One parsed file: its text and its tree. Neither copied nor moved (the tree points into the text).
class JsonDoc {
 public:
  // Parses `text`; faults as ParseJson (ContentError naming `file`, line and column); `expected`
  // says what the file should hold, for the message about an empty one.
  JsonDoc(std::string text, const std::string& file, std::string_view expected = {});
  // Reads and parses a content file (ReadContentFile's faults, then ParseJson's).
  explicit JsonDoc(const std::string& file);
  ~JsonDoc();
  JsonDoc(const JsonDoc&) = delete;
  JsonDoc& operator=(const JsonDoc&) = delete;

  const JsonNode& root() const { return root_; }
  // The file's text, in which a fault finds its line and column.
  std::string_view text() const { return text_; }
  // Whether the quick reader took the whole file (false: the tree was copied from ParseJson's).
  bool quick() const { return quick_; }

  // Room in the document's blocks, aligned for nodes (used while reading).
  void* Allocate(std::size_t bytes);

 private:
  void Parse(const std::string& file, std::string_view expected);
  JsonNode Copy(const Json& value);

  std::string text_;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* free_ = nullptr;
  std::size_t left_ = 0;
  std::size_t nextBlock_ = 0;
  JsonNode root_;
  bool quick_ = false;
};

// Where a value is in its file: a JSON pointer spelt out only when a message needs it. Each level is
// a key or an index kept on the caller's stack, linked to the level above, so a Where lives no longer
// than the call it is made for; a value kept for a later pass is found again in its document.
class Where {
 public:
  Where() = default;  // the whole file: ""
  // A value of a document (kept for a later pass): its pointer is looked for when needed.
  Where(const JsonNode& document, const JsonNode& value) : document_(&document), value_(&value) {}
  Where(const Where& parent, std::string_view key) : parent_(&parent), key_(key), isKey_(true) {}
  Where(const Where& parent, std::size_t index) : parent_(&parent), index_(index) {}

  std::string str() const {
    std::string s;
    AppendTo(s);
    return s;
  }
  void AppendTo(std::string& out) const;

 private:
  const Where* parent_ = nullptr;
  const JsonNode* document_ = nullptr;
  const JsonNode* value_ = nullptr;
  std::string_view key_;
  std::size_t index_ = 0;
  bool isKey_ = false;
};

// The JSON pointer of `value` inside `document` (a walk of the whole tree: for messages only).
std::string PointerOf(const JsonNode& document, const JsonNode& value);

// A value as a message shows it (as Describe of the same value read by ParseJson).
std::string Describe(const JsonNode& value);

}  // namespace engine::content
