#pragma once
// What the parts of WebGame share: the JSON text of a message, an event of the stream, a refusal, and
// reading a command's fields. Only WebGame's own sources include this.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "app/web/WebGame.h"

namespace web::detail {
using nlohmann::json;

inline std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

inline std::string Event(const char* name, const std::string& data) {
  return std::string("event: ") + name + "\ndata: " + data + "\n\n";
}

inline CommandResult Refused(int status, std::string message) { return {status, std::move(message)}; }

// A finite number, or false.
inline bool ReadNumber(const json& body, const char* key, double& out) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

// A string of at most maxBytes, or false.
inline bool ReadString(const json& body, const char* key, std::string& out, std::size_t maxBytes) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return out.size() <= maxBytes;
}

// The player level a jump to the scene of `buildIndex` plays it as by default: a level slot's scene
// (the openings too) that slot's level of the save's round; any other scene the save's level.
int DefaultLevel(int buildIndex);

}  // namespace web::detail
