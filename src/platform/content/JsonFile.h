#pragma once
// JSON reading for the content loader (internal to platform/content): files are parsed with comments
// allowed and keys kept in the order written, so faults are reported in reading order.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::content {

using Json = nlohmann::ordered_json;

// Parses `text`; a syntax fault throws ContentError naming `file`, the line and the column.
Json ParseJson(const std::string& text, const std::string& file);
// Reads and parses a file; a missing or unreadable file throws ContentError.
Json ReadJsonFile(const std::string& file);

// JSON pointers (RFC 6901) of a member or an element below `base`.
std::string PointerJoin(const std::string& base, std::string_view key);
std::string PointerJoin(const std::string& base, std::size_t index);

// A value as a message shows it: strings and numbers as written, containers by kind.
std::string Describe(const Json& value);
// Names a JSON kind: "a string", "a number", "a list"...
const char* KindName(const Json& value);

}  // namespace engine::content
