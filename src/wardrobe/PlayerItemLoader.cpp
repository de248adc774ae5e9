/*
 * Loads the house first and the car second as the component awakes; a loader left unset is
 * skipped.
 */
#include "wardrobe/PlayerItemLoader.h"

#include "platform/core/Reflection.h"
#include "wardrobe/CarLoader.h"
#include "wardrobe/HouseLoader.h"

void PlayerItemLoader::Awake() {
  if (_houseLoader) _houseLoader->Load();
  if (_carLoader) _carLoader->Load();
}

ENGINE_COMPONENT(PlayerItemLoader) {
  Field("_houseLoader", &PlayerItemLoader::_houseLoader);
  Field("_carLoader", &PlayerItemLoader::_carLoader);
}
