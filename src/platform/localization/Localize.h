#pragma once
// Localize: keeps a label showing the translation of a term, refreshed whenever the language changes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace engine {

class Localize : public Component {
 public:
  // Configuration (scene data).
  std::string _term;
  Ref<Text> _text;  // the label; the Text on the same object when not set

  const std::string& term() const { return _term; }
  // Sets the term and shows its translation at once.
  void SetTerm(std::string term);
  // Shows the translation of the term now; an empty term leaves the label alone.
  void OnLocalize();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
