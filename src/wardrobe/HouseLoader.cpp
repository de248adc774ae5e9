/*
 * Activates the house whose index is saved and leaves the other entries as the scene has them.
 */
#include "wardrobe/HouseLoader.h"

#include "common/PlayerSaver.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "wardrobe/Appearance.h"

void HouseLoader::Load() {
  const auto house = Appearance::StoredIndex(PlayerSaver::HOUSE, _houses.size(),
                                             Appearance::Describe("HouseLoader", gameObject()));
  // An absent key or a value outside the list gives no index, so nothing is activated; the second
  // test skips an unassigned entry.
  if (house && _houses[*house]) _houses[*house]->SetActive(true);
}

ENGINE_CONTENT_RULE(HouseLoaderHouses) {
  return engine::content::ForEachComponent<HouseLoader>(roots, [](const HouseLoader& c) {
    // The house key has 4 values, so a list of 3 is reported.
    return Appearance::ShortList("HouseLoader", c.gameObject(), "_houses", c._houses.size(),
                                 Appearance::ValueCount(PlayerSaver::HOUSE), PlayerSaver::HOUSE);
  });
}

ENGINE_COMPONENT(HouseLoader) { Field("_houses", &HouseLoader::_houses); }
