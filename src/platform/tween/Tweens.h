#pragma once
// The tweening library's code API in one include (the scene components have their own headers:
// TweenAnimation.h, TweenPath.h).
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
