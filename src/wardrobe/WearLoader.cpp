/*
 * Switches each child on or off by its position, so the children must keep the order of
 * WearUpdater's _wearParent: a saved list of 0 and 4 shows the first and fifth child, and an empty
 * list shows none.
 */
#include "wardrobe/WearLoader.h"

#include <algorithm>

#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"

void WearLoader::OnEnable() {
  _activeWear = PlayerSaver::GetActiveWear();
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::GameObject& child = transform().GetChild(i)->gameObject();
    child.SetActive(false);
    if (std::find(_activeWear.begin(), _activeWear.end(), i) != _activeWear.end()) child.SetActive(true);
  }
}

ENGINE_COMPONENT(WearLoader) { Field("_activeWear", &WearLoader::_activeWear); }
