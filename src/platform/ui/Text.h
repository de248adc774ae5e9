#pragma once
// Text: a UI label. Holds what a viewer draws: the string, its colour (alpha included) and size.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class Text : public Component {
 public:
  // Configuration (scene data).
  std::string _text;
  Color _color = Color::white();
  int _fontSize = 36;
  bool _raycastTarget = false;

  const std::string& text() const { return _text; }
  void SetText(std::string value) { _text = std::move(value); }
  Color color() const { return _color; }
  void SetColor(Color value) { _color = value; }
  int fontSize() const { return _fontSize; }
  void SetFontSize(int value) { _fontSize = value; }
  float alpha() const { return _color.a; }
  void SetAlpha(float a) { _color.a = a; }
};

}  // namespace engine
