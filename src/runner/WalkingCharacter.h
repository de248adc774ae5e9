#pragma once
// WalkingCharacter: marks the player's object in a scene where the character walks freely instead of
// being driven by a movement controller (the small crowd form, CrowdManager, and the state framework
// refer to it). How it walks is its scene's business.
#include "platform/core/Core.h"

class WalkingCharacter : public engine::Component {};
