/*
 * Turns numbers and dates into text in the phone's regional form and reads that text back. One
 * process-wide region, a separator and a date order, serves formatters and parsers alike, so
 * stored text should be read under the region that wrote it. Numbers go through std::to_chars,
 * which writes a point whatever the C locale, and the separator is swapped in afterwards; parsing
 * swaps it back before std::from_chars.
 */
#include "sdk/scripts/DeviceFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace Korvel::Internal::Scripts {
namespace {

struct Region {
  char separator = '.';
  DeviceFormat::DateOrder order = DeviceFormat::DateOrder::MonthDayYear;
};
Region& Current() {
  static Region region;
  return region;
}

// The device's separator in place of the point.
std::string Localized(const char* text, const char* end) {
  std::string out(text, end);
  if (Current().separator != '.')
    for (char& c : out)
      if (c == '.') c = Current().separator;
  return out;
}

// Without a format argument std::to_chars picks the shorter of fixed and scientific notation, so
// very large or small values may carry an exponent, which ParseNumber rejects; Decimal avoids
// that.
template <class F>
std::string Shortest(F value) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return Localized(text, ec == std::errc{} ? end : text);
}

// Reads a run of 1 to `maxDigits` decimal digits.
bool Digits(std::string_view& s, int maxDigits, int& value) {
  // The callers ask for at most four digits, so the value cannot overflow. On failure it is left
  // at 0 and no text is consumed.
  int n = 0;
  value = 0;
  while (n < maxDigits && n < static_cast<int>(s.size()) && s[n] >= '0' && s[n] <= '9') {
    value = value * 10 + (s[n] - '0');
    ++n;
  }
  s.remove_prefix(static_cast<std::size_t>(n));
  return n > 0;
}
bool Literal(std::string_view& s, std::string_view lit) {
  // substr clamps to the text's end, so a text shorter than the literal simply fails to match, and
  // a failed match consumes nothing.
  if (s.substr(0, lit.size()) != lit) return false;
  s.remove_prefix(lit.size());
  return true;
}

}  // namespace

char DeviceFormat::DecimalSeparator() { return Current().separator; }
void DeviceFormat::SetDecimalSeparator(char separator) { Current().separator = separator == ',' ? ',' : '.'; }
DeviceFormat::DateOrder DeviceFormat::dateOrder() { return Current().order; }
void DeviceFormat::SetDateOrder(DateOrder order) { Current().order = order; }
void DeviceFormat::Reset() { Current() = Region{}; }

std::string DeviceFormat::Number(float value) { return Shortest(value); }
std::string DeviceFormat::Number(double value) { return Shortest(value); }
std::string DeviceFormat::Decimal(double value) {
  // The longest fixed form of a double (the smallest subnormal) has some 330 characters.
  char text[400];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return Localized(text, ec == std::errc{} ? end : text);
}

// Rewrites the text into the form std::from_chars expects: with a comma separator "+0,5" becomes
// "0.5". The plus is dropped because from_chars rejects it, and a grouped "1.000,5" fails at its
// point.
std::optional<double> DeviceFormat::ParseNumber(const std::string& text) {
  const char sep = Current().separator;
  std::string plain;
  bool digit = false, separator = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
      plain += c;
    } else if (c == sep && !separator) {
      separator = true;
      plain += '.';
    } else if ((c == '-' || c == '+') && i == 0) {
      if (c == '-') plain += c;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string DeviceFormat::ShortDate(const LocalDateTime& t) {
  char text[32];
  if (Current().order == DateOrder::MonthDayYear)
    std::snprintf(text, sizeof text, "%d/%d/%04d", t.month, t.day, t.year);
  else
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.day, t.month, t.year);
  return text;
}

std::string DeviceFormat::DateTime(const LocalDateTime& t) {
  char text[48];
  if (Current().order == DateOrder::MonthDayYear) {
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 20 shows as 8 PM.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, hour12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
  } else {
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
  }
  return text;
}

std::optional<LocalDateTime> DeviceFormat::ParseDateTime(const std::string& text) {
  std::string_view s(text);
  LocalDateTime t;
  if (Current().order == DateOrder::MonthDayYear) {
    int hour12 = 0;
    if (!Digits(s, 2, t.month) || !Literal(s, "/") || !Digits(s, 2, t.day) || !Literal(s, "/") ||
        !Digits(s, 4, t.year) || !Literal(s, " ") || !Digits(s, 2, hour12) || !Literal(s, ":") ||
        !Digits(s, 2, t.minute) || !Literal(s, ":") || !Digits(s, 2, t.second) || !Literal(s, " "))
      return std::nullopt;
    // A failed match for PM leaves the text in place, so AM is tried at the same spot.
    const bool pm = Literal(s, "PM");
    if (!pm && !Literal(s, "AM")) return std::nullopt;
    if (hour12 < 1 || hour12 > 12) return std::nullopt;
    // 12 AM gives 0, 12 PM gives 12 and 8 PM gives 20.
    t.hour = hour12 % 12 + (pm ? 12 : 0);
  } else {
    if (!Digits(s, 2, t.day) || !Literal(s, ".") || !Digits(s, 2, t.month) || !Literal(s, ".") ||
        !Digits(s, 4, t.year) || !Literal(s, " ") || !Digits(s, 2, t.hour) || !Literal(s, ":") ||
        !Digits(s, 2, t.minute) || !Literal(s, ":") || !Digits(s, 2, t.second))
      return std::nullopt;
  }
  // Leftover text is refused, and so is a date such as 2/30/2026, which fits the pattern but not
  // the calendar.
  if (!s.empty() || !DateTimeExtensions::IsValid(t)) return std::nullopt;
  return t;
}

}  // namespace Korvel::Internal::Scripts
