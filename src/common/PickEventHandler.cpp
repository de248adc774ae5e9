/*
 * Registers the right and wrong pick-up values with reflection by name.
 */
#include "common/PickEventHandler.h"

#include "platform/core/Reflection.h"

ENGINE_ENUM(ObjectType) {
  Value("Right", ObjectType::Right);
  Value("Wrong", ObjectType::Wrong);
}
