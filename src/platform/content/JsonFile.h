#pragma once
// JSON reading for content files (scenes, prefabs, assets, the build list, localization tables and
// build settings): files are parsed with comments allowed and keys kept in the order written, so
// faults are reported in reading order.
//
// Limits, so a broken or hostile file is refused with a clear error rather than exhausting memory
// or the stack: a file may hold at most kMaxFileBytes, and values may nest at most kMaxDepth deep
// (a scene's object nested in "children" costs two levels: the list and the object).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"

namespace engine::content {

using Json = nlohmann::ordered_json;

inline constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;  // 8 MiB
inline constexpr int kMaxDepth = 128;

// Whether a message may quote the text of the file. Build settings hold secrets: their faults give
// the position and the kind of fault only.
enum class JsonEcho { Quote, Never };

// Parses `text`; a syntax fault, a number out of range, nesting past kMaxDepth, a key written twice
// in one object, a NUL byte or UTF-16 text throws ContentError naming `file` with the line and column
// and the JSON pointer of the value being read. `expected` says what the file should hold, for the
// message about an empty one ("a scene is {\"objects\": [...]}").
Json ParseJson(const std::string& text, const std::string& file, JsonEcho echo = JsonEcho::Quote,
               std::string_view expected = {});
// Reads and parses a file: a missing, unreadable or oversized file throws ContentError too.
Json ReadJsonFile(const std::string& file, JsonEcho echo = JsonEcho::Quote, std::string_view expected = {});
// The bytes of a content file, with the same faults for a file that can't be read or is too large.
std::string ReadContentFile(const std::string& file);
// Why `file` can't be read as a content file (kNoSuchFile, a link loop, "not a regular file"), or
// empty when it is a regular file.
inline constexpr std::string_view kNoSuchFile = "no such file";
std::string FileFault(const std::string& file);

// Where a value is in the text of a file that parses (for messages: a walk of the text). The byte
// offset of what `pointer` names: for a member of an object its key, for a list element or the
// whole file the value itself; kNowhere when the text has no such value.
inline constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
std::size_t OffsetOf(std::string_view text, std::string_view pointer);
// The text of the value `pointer` names, as written (a number's literal), or empty.
std::string_view ValueTextOf(std::string_view text, std::string_view pointer);
// Line and column (in characters, from 1) of a byte offset.
TextPosition PositionOf(std::string_view text, std::size_t offset);

// Appends code point `cp` to `out` as UTF-8 (for the readers' escapes).
void AppendUtf8(std::string& out, unsigned cp);

// JSON pointers (RFC 6901) of a member or an element below `base`.
std::string PointerJoin(const std::string& base, std::string_view key);
// Appends "/key" to a pointer, '~' and '/' escaped.
void AppendPointerKey(std::string& pointer, std::string_view key);
std::string PointerJoin(const std::string& base, std::size_t index);

// A value as a message shows it: strings and numbers as written, containers by kind.
std::string Describe(const Json& value);
// Names a JSON kind: "a string", "a number", "a list"...
const char* KindName(const Json& value);

}  // namespace engine::content
