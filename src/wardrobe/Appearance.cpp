/*
 * Turns stored profile values into list positions that loaders can use without further range
 * checks. StoredIndex handles the absent key and passes a present value to IndexOf, which checks
 * the range and logs a refusal. ValueCount and ShortList serve the content rules instead,
 * comparing a list's length with the values its key can hold, and Describe names the object in
 * both kinds of message.
 */
#include "wardrobe/Appearance.h"

#include <array>
#include <utility>

#include "common/PlayerSaver.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Appearance {

// With offset 1 and three entries, value 3 gives index 2, while value 4 gives index 3, which is
// refused with a warning.
std::optional<std::size_t> IndexOf(int value, const std::string& key, std::size_t count, std::string_view loader,
                                   int offset) {
  // Widened first, so that subtracting the offset from an extreme int cannot overflow.
  const long long index = static_cast<long long>(value) - offset;
  // The sign is tested before the unsigned cast, which would turn a negative index into a huge
  // number.
  if (index >= 0 && static_cast<unsigned long long>(index) < count) return static_cast<std::size_t>(index);
  std::string line = "Appearance: \"" + key + "\" holds " + std::to_string(value) + ", which " + std::string(loader) +
                     " cannot show (it has " + std::to_string(count) + " entries";
  if (offset) line += " for the values from " + std::to_string(offset);
  line += "); the scene's look stays";
  engine::Debug::LogWarning(line);
  return std::nullopt;
}

std::optional<std::size_t> StoredIndex(const std::string& key, std::size_t count, std::string_view loader, int offset) {
  // An absent key must be told apart from a stored 0, or a new profile would show entry 0 instead
  // of the scene's own look.
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  return IndexOf(PlayerSaver::GetProperty(key), key, count, loader, offset);
}

// The table is built on the first call and holds views of the key names, so those strings must
// outlive it. A range changed here also changes what the content rules demand of the loaders'
// lists.
int ValueCount(std::string_view key) {
  using P = PlayerSaver;
  // The gate keys hold the side passed (0 left, 1 right); the others the choices of their levels.
  static const std::array<std::pair<std::string_view, int>, 24> kRanges = {{
      {P::SEX, 2},
      {P::HAIR_COLOR, 2},
      {P::EYE_COLOR, 2},
      {P::SKIN_COLOR, 2},
      {P::PAIR_SEX, 2},
      {P::PAIR_HAIR_COLOR, 2},
      {P::PAIR_EYE_COLOR, 2},
      {P::PAIR_SKIN_COLOR, 2},
      {P::PARENT_SEX, 2},
      {P::PARENT_HAIR, 2},
      {P::PARENT_EYE, 2},
      {P::PARENT_SKIN, 2},
      {P::PARENT_PAIR_SEX, 2},
      {P::PARENT_PAIR_HAIR, 2},
      {P::PARENT_PAIR_EYE, 2},
      {P::PARENT_PAIR_SKIN, 2},
      {P::HOUSE, 4},
      {P::CAR_TYPE, 2},
      {P::CAR_COLOR, 4},
      {P::CAR_GLASS_COLOR, 2},
      {"animal_type", 4},        // 0 no pet, 1..3 the pet's index plus 1
      {"animal_eye_color", 3},   // 0 never chosen, 1 blue, 2 yellow
      {"animal_skin_color", 5},  // 0 never chosen, 1..4 the four skins
      {"wear_on", 10},           // the shop's item types
  }};
  for (const auto& [name, count] : kRanges)
    if (name == key) return count;
  // ShortList takes 0 as no requirement, so lists for unlisted keys pass at any length.
  return 0;
}

std::string Describe(std::string_view type, const engine::GameObject& object) {
  std::string path = object.name();
  // Names are put in front while walking up, so the path reads from the root down; an object
  // without a parent gives just its own name.
  for (const engine::Transform* p = object.transform().parent(); p; p = p->parent())
    path = p->gameObject().name() + "/" + path;
  return std::string(type) + " on '" + path + "'";
}

std::string ShortList(std::string_view type, const engine::GameObject& object, std::string_view what, std::size_t have,
                      int need, std::string_view key) {
  // The test for need <= 0 must come first, since a negative need cast to size_t would exceed any
  // list. Extra entries are no fault.
  if (need <= 0 || have >= static_cast<std::size_t>(need)) return {};
  return Describe(type, object) + ": " + std::string(what) + " has " + std::to_string(have) +
         (have == 1 ? " entry" : " entries") + ", but \"" + std::string(key) + "\" can hold " + std::to_string(need) +
         " values";
}

}  // namespace Appearance
