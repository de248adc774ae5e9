/*
 * Reduces the player's level to a slot, maps the slot to an age group and activates that group's
 * character set.
 */
#include "wardrobe/ItemScenePlayers.h"

#include "common/ActivityManager.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "wardrobe/ScenePlayers.h"

// Expects a slot from 0 to 23; both bounds are inclusive, so 3 is still group 0 and 11 still group
// 1.
int ItemScenePlayers::AgeGroup(int slot) {
  if (slot <= 3) return 0;
  if (slot > 11) return 2;
  return 1;
}

void ItemScenePlayers::Start() {
  // Level 28 becomes slot 4 and so shows group 1, and level 24 starts again at slot 0.
  _playerLevel = ActivityManager::GetPlayerLevel() % 24;
  const auto group = static_cast<std::size_t>(AgeGroup(_playerLevel));
  if (group < _players.size() && _players[group]) _players[group]->gameObject().SetActive(true);
}

ENGINE_CONTENT_RULE(ItemScenePlayersGroups) {
  return engine::content::ForEachComponent<ItemScenePlayers>(roots, [](const ItemScenePlayers& c) {
    // Only the length is checked; an unassigned entry passes here and is skipped in Start.
    if (c._players.size() >= 3) return std::string();
    return "ItemScenePlayers on '" + c.gameObject().name() + "': _players has " + std::to_string(c._players.size()) +
           " entries, but the three age groups need 3";
  });
}

ENGINE_COMPONENT(ItemScenePlayers) {
  Field("_players", &ItemScenePlayers::_players);
  Field("_playerLevel", &ItemScenePlayers::_playerLevel);
}
