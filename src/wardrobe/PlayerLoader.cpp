/*
 * Paints a character in up to two passes each time it is enabled. The first pass applies the
 * stored value of each property, and the second, for parents at higher levels, paints over one of
 * them. ContentFaults checks the same tables ahead of play, with one test for each pass, and the
 * content rule gathers its results from the loaders under each root.
 */
#include "wardrobe/PlayerLoader.h"

#include "common/ActivityManager.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Reflection.h"
#include "wardrobe/Appearance.h"

void PlayerLoader::OnEnable() {
  const std::string who = Appearance::Describe("PlayerLoader", gameObject());
  for (const PropertyToChange& p : propertysToChange) {
    const auto value = Appearance::StoredIndex(p.PropertyName, p.Materials.size(), who);
    // Only this property is skipped, so one absent or refused value does not hold back the rest.
    if (!value) continue;
    // One value can paint several renderers, each at its own slot: value 1 puts Materials[1] on
    // all of them.
    for (const AllRenderers& e : p.AllRenderers)
      SetMaterialSlot(e.Renderer.get(), e.MaterialIndex, p.Materials[*value], "PlayerLoader");
  }
  // This pass must follow the loop, or the stored value would replace the older look. The level is
  // compared as it is, not reduced to a slot, so parents stay older from 13 on.
  if (!_isParent || ActivityManager::GetPlayerLevel() < kOlderParentsLevel) return;
  if (propertysToChange.size() <= kOlderProperty) return;
  const PropertyToChange& older = propertysToChange[kOlderProperty];
  // The material index is 2, so a list of two stops here and keeps what the first pass painted.
  if (older.Materials.size() <= kOlderMaterial) {
    engine::Debug::LogWarning(who + ": \"" + older.PropertyName +
                              "\" has no third material for the parents from level " +
                              std::to_string(kOlderParentsLevel) + " on; the look stays");
    return;
  }
  for (const AllRenderers& e : older.AllRenderers)
    SetMaterialSlot(e.Renderer.get(), e.MaterialIndex, older.Materials[kOlderMaterial], "PlayerLoader");
}

std::vector<std::string> PlayerLoader::ContentFaults() const {
  std::vector<std::string> faults;
  for (const PropertyToChange& p : propertysToChange) {
    // Keys without a fixed range have a value count of 0 and so never give a fault here.
    std::string fault = Appearance::ShortList("PlayerLoader", gameObject(), "Materials of \"" + p.PropertyName + "\"",
                                              p.Materials.size(), Appearance::ValueCount(p.PropertyName),
                                              p.PropertyName);
    if (!fault.empty()) faults.push_back(std::move(fault));
  }
  // Needed besides the check above: a key with 2 values passes there with two materials, yet the
  // older look needs a third.
  if (_isParent && propertysToChange.size() > kOlderProperty &&
      propertysToChange[kOlderProperty].Materials.size() <= kOlderMaterial)
    faults.push_back(Appearance::Describe("PlayerLoader", gameObject()) + ": the parents' second property \"" +
                     propertysToChange[kOlderProperty].PropertyName +
                     "\" needs a third material for the levels from 13 on");
  return faults;
}

// Walks the loaders itself because one loader can report several faults, one for each short
// property and one for the older look.
ENGINE_CONTENT_RULE(PlayerLoaderMaterials) {
  std::vector<std::string> faults;
  for (engine::GameObject* root : roots)
    for (PlayerLoader* loader : root->GetComponentsInChildren<PlayerLoader>(true))
      for (std::string& f : loader->ContentFaults()) faults.push_back(std::move(f));
  return faults;
}

ENGINE_COMPONENT(PlayerLoader) {
  Field("propertysToChange", &PlayerLoader::propertysToChange);
  Field("_isParent", &PlayerLoader::_isParent);
}
