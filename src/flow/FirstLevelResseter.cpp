/*
 * Writes zero over two stored player properties from Start, discarding whatever earlier play left
 * there.
 */
#include "flow/FirstLevelResseter.h"

#include "common/PlayerSaver.h"
#include "platform/core/Reflection.h"

void FirstLevelResseter::Start() {
  PlayerSaver::SetProperty(PlayerSaver::INTELLIGENCE, 0);
  PlayerSaver::SetProperty(PlayerSaver::STRENGTH, 0);
}

ENGINE_COMPONENT(FirstLevelResseter) {}
