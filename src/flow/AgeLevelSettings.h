#pragma once
// AgeLevelSettings: the age data of the level slots: the stage's icon, the ages the age screen counts
// between, and the unit. Indexed by slot; the icon strip reads a few entries past the slot too.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

struct LevelSettings1 {
  std::string LevelName;  // not read
  engine::Ref<engine::Sprite> LevelIcon;
  std::string NextLevelText;  // not read
  int LevelStartAge = 0;
  int LevelEndAge = 0;
  std::string YearTxt;     // "months" selects the month unit, anything else the year unit
  int StrengthValue = 0;   // not read
  int IntellectValue = 0;  // not read
};

class AgeLevelSettings : public engine::ScriptableObject {
 public:
  std::vector<::LevelSettings1> LevelSettings;

  // The entry of an index; null past the end.
  const ::LevelSettings1* At(int index) const;
  // How many entries the strip of `icons` icons needs for every slot: it reads up to slot 23's
  // entry 22 + icons - 1.
  static int EntriesNeeded(int icons);
};
