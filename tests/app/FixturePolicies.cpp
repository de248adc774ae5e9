// The fixture's walk levels are tap-to-move levels.
#include "app/bot/PolicyRegistry.h"
#include "app/bot/policies/TapToMovePolicy.h"

namespace fixture {
using FixtureWalkPolicy = bot::TapToMovePolicy;
BOT_SCENE_POLICY(FixtureWalkPolicy, "walk_short", "walk_timed", "walk_long");
}  // namespace fixture
