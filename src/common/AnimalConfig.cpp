/*
 * Keeps the pet's type and colours as three independent integers in the preference store. Values
 * are written as given, so the caller applies the plus 1 of the pet type before saving.
 */
#include "common/AnimalConfig.h"

#include "platform/prefs/PlayerPrefs.h"

void AnimalConfig::SaveAnimalType(int index) { engine::PlayerPrefs::SetInt(ANIMAL_TYPE, index); }
int AnimalConfig::LoadAnimalType() { return engine::PlayerPrefs::GetInt(ANIMAL_TYPE, 0); }
void AnimalConfig::SaveAnimalEyeColor(int index) { engine::PlayerPrefs::SetInt(ANIMAL_EYE_COLOR, index); }
int AnimalConfig::LoadAnimalEyeColor() { return engine::PlayerPrefs::GetInt(ANIMAL_EYE_COLOR, 0); }
void AnimalConfig::SaveAnimalSkinColor(int index) { engine::PlayerPrefs::SetInt(ANIMAL_SKIN_COLOR, index); }
int AnimalConfig::LoadAnimalSkinColor() { return engine::PlayerPrefs::GetInt(ANIMAL_SKIN_COLOR, 0); }
