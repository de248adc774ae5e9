// The boot scene routes to the player's level on its own; a person only waits.
#include "app/bot/PolicyRegistry.h"

namespace bot {
namespace {

class BootPolicy final : public Policy {
 public:
  void Act(BotContext&) override {}
};

}  // namespace

BOT_SCENE_POLICY(BootPolicy, "boot");

}  // namespace bot
