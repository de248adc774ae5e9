/*
 * Registers the clip's length in seconds as its one reflected field.
 */
#include "platform/render/AudioClip.h"

#include "platform/core/Reflection.h"

namespace engine {

ENGINE_ASSET(AudioClip) { Field("_length", &AudioClip::_length); }

}  // namespace engine
