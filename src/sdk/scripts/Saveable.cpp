/*
 * Converts numbers to and from the JSON text that Saveable keeps. Both readers go through Member,
 * which checks the text step by step and yields either the number's node or a reason, and then
 * apply their own test of type or range. A failure travels back as an empty optional with the
 * reason in `why`.
 */
#include "sdk/scripts/Saveable.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "sdk/Korvel.h"

namespace Korvel::Internal::Scripts::saveable_detail {
namespace {

// The returned pointer points into `doc`, so the caller owns the document and must keep it alive
// while using the number.
const nlohmann::json* Member(const std::string& text, nlohmann::json& doc, std::string& why) {
  if (text.empty()) {
    why = "empty or not a text";
    return nullptr;
  }
  doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    why = "not JSON";
    return nullptr;
  }
  if (!doc.is_object() || !doc.contains("value")) {
    why = "no member \"value\"";
    return nullptr;
  }
  const nlohmann::json& v = doc["value"];
  if (!v.is_number()) {
    why = "\"value\" is not a number";
    return nullptr;
  }
  return &v;
}

}  // namespace

// Write(60) gives {"value":60}.
std::string Write(int value) { return nlohmann::json{{"value", value}}.dump(); }
std::string Write(double value) { return nlohmann::json{{"value", value}}.dump(); }

std::optional<int> ReadInt(const std::string& text, std::string& why) {
  nlohmann::json doc;
  const nlohmann::json* v = Member(text, doc, why);
  if (!v) return std::nullopt;
  // A number written with a fraction part is refused even when it is whole, such as 60.0.
  if (!v->is_number_integer()) {
    why = "\"value\" is not a whole number";
    return std::nullopt;
  }
  // The parser keeps non-negative integers as unsigned and negative ones as signed, so each is
  // compared in its own type. 3000000000 takes the unsigned branch, exceeds 2147483647 and is
  // refused instead of wrapping.
  const bool isSigned = v->is_number_integer() && !v->is_number_unsigned();
  if (isSigned) {
    const auto n = v->get<std::int64_t>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
  } else if (v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
    return static_cast<int>(v->get<std::uint64_t>());
  }
  why = "\"value\" is out of range";
  return std::nullopt;
}

std::optional<double> ReadDouble(const std::string& text, std::string& why) {
  nlohmann::json doc;
  const nlohmann::json* v = Member(text, doc, why);
  if (!v) return std::nullopt;
  const double d = v->get<double>();
  if (!std::isfinite(d)) {
    why = "\"value\" is out of range";
    return std::nullopt;
  }
  return d;
}

void ReportUnreadable(const std::string& key, const std::string& why) {
  LogWarning(key + ": stored value cannot be read (" + why + "); the first-run value is used");
}

}  // namespace Korvel::Internal::Scripts::saveable_detail
