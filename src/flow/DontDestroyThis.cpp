/*
 * Hands its object to the engine's keep-alive call on waking.
 */
#include "flow/DontDestroyThis.h"

#include "platform/core/Reflection.h"

void DontDestroyThis::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

ENGINE_COMPONENT(DontDestroyThis) {}
