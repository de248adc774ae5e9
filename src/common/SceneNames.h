#pragma once
// The build indices and scene names the game's code relies on. Which scene holds which slot is content;
// these are the fixed points of the level sequence.
#include <array>
#include <string_view>

namespace SceneNames {

inline constexpr int BOOT_INDEX = 0;
inline constexpr int AGE_INCREASE_INDEX = 1;
inline constexpr int FIRST_ROUND_OPENING_INDEX = 2;   // slot 0 while "firstplay" is 1
inline constexpr int FIRST_SLOT_INDEX = 2;            // slot s is at build index s + 2
inline constexpr int LATER_ROUND_OPENING_INDEX = 31;  // slot 0 of every later round
inline constexpr int FAMILY_INDEX = 32;
inline constexpr int SLOTS_PER_ROUND = 24;

inline constexpr std::string_view AGE_INCREASE = "age_increase";
inline constexpr std::string_view FAMILY = "_Family";

// The bonus (premium) levels, loaded by name only.
inline constexpr std::string_view MOBILE_WATCH = "mobile_watch";
inline constexpr std::string_view RUN_WITH_PET = "run_with_pet";
inline constexpr std::string_view JOB_SLEEP = "job_sleep";
inline constexpr std::string_view PREMIUM_MOBILE = "premium_mobile";
inline constexpr std::string_view SOCCER = "soccer";
inline constexpr std::array<std::string_view, 5> BONUS_SCENES = {MOBILE_WATCH, RUN_WITH_PET, JOB_SLEEP, PREMIUM_MOBILE,
                                                                 SOCCER};

// The life-choice levels: their finish asks the player to accept the choice first.
inline constexpr std::string_view BIRTH_1 = "birth_1";
inline constexpr std::string_view BIRTH_2 = "birth_2";
inline constexpr std::string_view CHOOSE_STYLE = "choose_style";
inline constexpr std::string_view CHOOSE_HOUSE = "choose_house";
inline constexpr std::string_view CHOOSE_CAR = "choose_car";
inline constexpr std::string_view CHOOSE_YOUR_LOVE = "choose_your_love";
inline constexpr std::array<std::string_view, 6> LIFE_CHOICE_SCENES = {BIRTH_1,      CHOOSE_STYLE, BIRTH_2,
                                                                       CHOOSE_HOUSE, CHOOSE_CAR,   CHOOSE_YOUR_LOVE};
// After a birth the new character is named.
inline constexpr std::array<std::string_view, 2> BIRTH_SCENES = {BIRTH_1, BIRTH_2};

template <std::size_t N>
constexpr bool IsOneOf(std::string_view scene, const std::array<std::string_view, N>& names) {
  for (std::string_view n : names)
    if (n == scene) return true;
  return false;
}

// The build index of the level scene for slot s (0..23) given the "firstplay" flag.
constexpr int SlotSceneIndex(int slot, bool firstPlay) {
  if (slot != 0) return slot + FIRST_SLOT_INDEX;
  return firstPlay ? FIRST_ROUND_OPENING_INDEX : LATER_ROUND_OPENING_INDEX;
}

}  // namespace SceneNames
