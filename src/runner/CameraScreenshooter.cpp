/*
 * Registers a component type with no fields or behaviour.
 */
#include "runner/CameraScreenshooter.h"

#include "platform/core/Reflection.h"

ENGINE_COMPONENT(CameraScreenshooter) {}
