#pragma once
// CameraScreenshooter: a camera helper the designers place; it has no behaviour in the game.
#include "platform/core/Core.h"

class CameraScreenshooter : public engine::Component {};
