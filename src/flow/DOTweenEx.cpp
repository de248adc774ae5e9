/*
 * Builds tweens that count a number in a label, and the default text for each number type. The
 * four public variants only fix the type and forward to one template, which runs a virtual tween
 * and writes the text at each step. Floating point text starts from the shortest scientific
 * digits, which are taken apart into sign, digits and exponent and laid out again.
 */
#include "flow/DOTweenEx.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace {

using engine::tween::Tween;

// The DefaultText overload follows T, so float and double counts switch to scientific notation at
// different sizes.
template <class T>
Tween Count(engine::Text& target, T initialValue, T finalValue, float duration,
            std::function<std::string(T)> convertor) {
  // The callback outlives this call, so it holds a Ref it can test; a captured reference could
  // dangle once the label is destroyed.
  engine::Ref<engine::Text> label(&target);
  auto write = [label, convertor = std::move(convertor)](T value) {
    if (!label) return;
    label->SetText(convertor ? convertor(value) : DOTweenEx::DefaultText(value));
  };
  return engine::tween::Virtual(initialValue, finalValue, duration, std::move(write)).SetTarget(&target);
}

// Shortest round-trip digits re-laid out: fixed notation for exponents in [-4, fixedLimit), else
// scientific with a signed exponent of at least two digits.
template <class F>
std::string FloatText(F value, int fixedLimit) {
  // NaN and infinities go first, as their text has no exponent for the parsing below.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Ample room: the longest shortest-form double, with sign, 17 digits, point and a three-digit
  // exponent, takes 24 characters, so the conversion result needs no error check.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);  // "-1.2345e+07"
  const std::size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string mantissa = sci.substr(0, e);
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  // The sign is kept apart so that the length of digits counts digits alone: "-1.2345e+07" leaves
  // "12345" with exponent 7.
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  std::string out = negative ? "-" : "";
  // Zero would fit the fixed layout too, but ends here; negative zero keeps its sign as "-0".
  if (digits == "0") return out + "0";
  if (exponent > -5 && exponent < fixedLimit) {
    if (exponent < 0) {
      // 0.00015 has digits "15" and exponent -4, so three zeros follow the point.
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
      // Whole numbers are padded on the right: 1200 has digits "12" and exponent 3, so 4 - 2 = 2
      // zeros are added.
      out += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      // The point falls after exponent + 1 digits: 123.45 has exponent 2 and splits into "123" and
      // "45".
      out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
             digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return out;
  }
  out += digits.substr(0, 1);
  // A single digit gets no point, hence "1E+07" and not "1.E+07".
  if (digits.size() > 1) out += "." + digits.substr(1);
  const int a = std::abs(exponent);
  out += std::string("E") + (exponent < 0 ? "-" : "+") + (a < 10 ? "0" : "") + std::to_string(a);
  return out;
}

}  // namespace

Tween DOTweenEx::DOTextInt(engine::Text& target, int initialValue, int finalValue, float duration,
                           std::function<std::string(int)> convertor) {
  return Count<int>(target, initialValue, finalValue, duration, std::move(convertor));
}

Tween DOTweenEx::DOTextFloat(engine::Text& target, float initialValue, float finalValue, float duration,
                             std::function<std::string(float)> convertor) {
  return Count<float>(target, initialValue, finalValue, duration, std::move(convertor));
}

Tween DOTweenEx::DOTextLong(engine::Text& target, std::int64_t initialValue, std::int64_t finalValue, float duration,
                            std::function<std::string(std::int64_t)> convertor) {
  return Count<std::int64_t>(target, initialValue, finalValue, duration, std::move(convertor));
}

Tween DOTweenEx::DOTextDouble(engine::Text& target, double initialValue, double finalValue, float duration,
                              std::function<std::string(double)> convertor) {
  return Count<double>(target, initialValue, finalValue, duration, std::move(convertor));
}

std::string DOTweenEx::DefaultText(int value) { return std::to_string(value); }
std::string DOTweenEx::DefaultText(std::int64_t value) { return std::to_string(value); }
// The limit is exclusive: 1234567 has exponent 6 and stays plain, while 12345678 has 7 and becomes
// "1.2345678E+07".
std::string DOTweenEx::DefaultText(float value) { return FloatText(value, 7); }
std::string DOTweenEx::DefaultText(double value) { return FloatText(value, 15); }
