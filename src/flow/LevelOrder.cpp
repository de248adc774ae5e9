/*
 * Binds the scene-name fields to the names used in the asset's data.
 */
#include "flow/LevelOrder.h"

#include "platform/core/Reflection.h"

ENGINE_ASSET(LevelOrder) {
  Field("_ageIncreaseScene", &LevelOrder::_ageIncreaseScene);
  Field("_firstTimeScenes", &LevelOrder::_firstTimeScenes);
  Field("_otherTimeScenes", &LevelOrder::_otherTimeScenes);
}
