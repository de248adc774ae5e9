#pragma once
// SetLanguage: the settings window's language chooser. Steps through the localization package's
// languages with wrap-around and shows the current code; a language of the game's own table is
// set under the game's short name.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class SetLanguage : public engine::Component {
 public:
  // Configuration (scene data).
  engine::Ref<engine::Button> _nextLanguage;
  engine::Ref<engine::Button> _prevLanguage;
  engine::Ref<engine::Text> _currentLangText;

  void SwitchLanguageForward(bool forward);
  void UpdateLanguage(int index);

  int curIndex() const { return _curIndex; }
  const std::vector<std::string>& allLangsCode() const { return _allLangsCode; }
  const std::vector<std::string>& allLangsNames() const { return _allLangsNames; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowCurrentCode();

  std::vector<std::string> _allLangsCode;
  std::vector<std::string> _allLangsNames;  // parallel to _allLangsCode
  int _curIndex = 0;
};
