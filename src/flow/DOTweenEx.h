#pragma once
// DOTweenEx: text-counting tweens. Each counts a label's number from initialValue to finalValue over
// `duration` seconds with the tweening library's default ease, writing convertor(value) into the
// label at every step (the value's default decimal text without a convertor). The label is the
// tween's target, so the count stops quietly if the label goes.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/tween/Tween.h"

namespace engine {
class Text;
}

class DOTweenEx {
 public:
  static engine::tween::Tween DOTextInt(engine::Text& target, int initialValue, int finalValue, float duration,
                                        std::function<std::string(int)> convertor = {});
  static engine::tween::Tween DOTextFloat(engine::Text& target, float initialValue, float finalValue, float duration,
                                          std::function<std::string(float)> convertor = {});
  static engine::tween::Tween DOTextLong(engine::Text& target, std::int64_t initialValue, std::int64_t finalValue,
                                         float duration, std::function<std::string(std::int64_t)> convertor = {});
  static engine::tween::Tween DOTextDouble(engine::Text& target, double initialValue, double finalValue, float duration,
                                           std::function<std::string(double)> convertor = {});

  // The default decimal text: integers in plain digits; floating point values in the shortest digits
  // that read back to the same value, in fixed notation for decimal exponents from -4 up to 6 (float)
  // or 14 (double), else as d.dddE+XX ("1E+07", "1.5E-06").
  static std::string DefaultText(int value);
  static std::string DefaultText(std::int64_t value);
  static std::string DefaultText(float value);
  static std::string DefaultText(double value);
};
