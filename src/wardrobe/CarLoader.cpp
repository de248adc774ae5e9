/*
 * Reads the saved car type as an index into _cars, activates that car and has it load its own
 * settings. The other cars are left as the scene has them.
 */
#include "wardrobe/CarLoader.h"

#include "common/PlayerSaver.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "runner/Car.h"
#include "wardrobe/Appearance.h"

void CarLoader::Load() {
  const auto car = Appearance::StoredIndex(PlayerSaver::CAR_TYPE, _cars.size(),
                                           Appearance::Describe("CarLoader", gameObject()));
  // No index means an absent key or a refused value; an unassigned entry is skipped without a
  // warning.
  if (!car || !_cars[*car]) return;
  // Activation comes first, so the settings are loaded on a car already switched on.
  _cars[*car]->gameObject().SetActive(true);
  _cars[*car]->LoadCarSettings();
}

ENGINE_CONTENT_RULE(CarLoaderCars) {
  return engine::content::ForEachComponent<CarLoader>(roots, [](const CarLoader& c) {
    return Appearance::ShortList("CarLoader", c.gameObject(), "_cars", c._cars.size(),
                                 Appearance::ValueCount(PlayerSaver::CAR_TYPE), PlayerSaver::CAR_TYPE);
  });
}

ENGINE_COMPONENT(CarLoader) { Field("_cars", &CarLoader::_cars); }
