/*
 * Picks one of two partner objects on enabling, from stored values or, failing those, from this
 * object's name. It activates the choice and does not hide the other.
 */
#include "wardrobe/PairLoader.h"

#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"

void PairLoader::OnEnable() {
  using engine::PlayerPrefs;
  int entry = -1;
  // The order is the priority. A parent loader skips the current partner's key and falls back to
  // the object name.
  if (PlayerPrefs::HasKey(PlayerSaver::PARENT_PAIR_SEX)) {
    // Any value but 1 counts as 0, which keeps the index inside the two-entry array.
    entry = PlayerSaver::GetProperty(PlayerSaver::PARENT_PAIR_SEX) == 1 ? 1 : 0;
  } else if (PlayerPrefs::HasKey(PlayerSaver::PAIR_SEX) && !_isParent) {
    entry = PlayerSaver::GetProperty(PlayerSaver::PAIR_SEX) == 1 ? 1 : 0;
  } else if (gameObject().name() == WOMAN_OBJECT) {
    entry = 1;
  } else if (gameObject().name() == MAN_OBJECT) {
    entry = 0;
  }
  // With an unknown object name, entry is still -1 and nothing is shown.
  if (entry >= 0 && _pairToLoad[static_cast<std::size_t>(entry)])
    _pairToLoad[static_cast<std::size_t>(entry)]->SetActive(true);
}

ENGINE_COMPONENT(PairLoader) {
  Field("_pairToLoad", &PairLoader::_pairToLoad);
  Field("_isParent", &PairLoader::_isParent);
}
