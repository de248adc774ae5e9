/*
 * Each time it is enabled, activates the one pet that matches the saved animal type. It never
 * deactivates the others, so the scene must hold the pets inactive.
 */
#include "wardrobe/AnimalPlayer.h"

#include "common/ActivityManager.h"
#include "common/AnimalConfig.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "runner/Pet.h"
#include "wardrobe/Appearance.h"

void AnimalPlayer::OnEnable() {
  // Slots repeat every 24 levels, so levels 3, 27 and 51 all leave the pet out.
  if (ActivityManager::GetPlayerLevel() % 24 == kPetlessSlot) return;
  const int kind = AnimalConfig::LoadAnimalType();
  // Without this exit, 0 minus the offset 1 would give -1 and be logged as a bad value.
  if (kind == 0) return;
  const auto pet = Appearance::IndexOf(kind, AnimalConfig::ANIMAL_TYPE, pets.size(),
                                       Appearance::Describe("AnimalPlayer", gameObject()), /*offset=*/1);
  if (pet && pets[*pet]) pets[*pet]->gameObject().SetActive(true);
}

ENGINE_CONTENT_RULE(AnimalPlayerPets) {
  return engine::content::ForEachComponent<AnimalPlayer>(roots, [](const AnimalPlayer& c) {
    // The value count includes 0 for no pet, which needs no entry, so 4 values call for 3 pets.
    return Appearance::ShortList("AnimalPlayer", c.gameObject(), "pets", c.pets.size(),
                                 Appearance::ValueCount(AnimalConfig::ANIMAL_TYPE) - 1, AnimalConfig::ANIMAL_TYPE);
  });
}

ENGINE_COMPONENT(AnimalPlayer) { Field("pets", &AnimalPlayer::pets); }
