/*
 * Registers the marker component, which has no configurable fields and no per-frame work.
 */
#include "runner/WalkingCharacter.h"

#include "platform/core/Reflection.h"

ENGINE_COMPONENT(WalkingCharacter) {}
