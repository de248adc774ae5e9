#include "flow/AgeLevelSettings.h"

#include "common/SceneNames.h"
#include "platform/core/Reflection.h"

// The pointer leads into the vector, so it is good only while the list is unchanged.
const ::LevelSettings1* AgeLevelSettings::At(int index) const {
  if (index < 0 || index >= static_cast<int>(LevelSettings.size())) return nullptr;
  return &LevelSettings[static_cast<std::size_t>(index)];
}

// At the last slot the strip starts one entry earlier, so 4 icons need SLOTS_PER_ROUND + 2
// entries. Without icons, one per slot is enough.
int AgeLevelSettings::EntriesNeeded(int icons) {
  const int lastSlot = SceneNames::SLOTS_PER_ROUND - 1;
  return icons > 0 ? lastSlot - 1 + icons : SceneNames::SLOTS_PER_ROUND;
}

ENGINE_RECORD(LevelSettings1) {
  Field("LevelName", &LevelSettings1::LevelName);
  Field("LevelIcon", &LevelSettings1::LevelIcon);
  Field("NextLevelText", &LevelSettings1::NextLevelText);
  Field("LevelStartAge", &LevelSettings1::LevelStartAge);
  Field("LevelEndAge", &LevelSettings1::LevelEndAge);
  Field("YearTxt", &LevelSettings1::YearTxt);
  Field("StrengthValue", &LevelSettings1::StrengthValue);
  Field("IntellectValue", &LevelSettings1::IntellectValue);
}

ENGINE_ASSET(AgeLevelSettings) { Field("LevelSettings", &AgeLevelSettings::LevelSettings); }
