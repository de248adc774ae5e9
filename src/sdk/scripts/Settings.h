#pragma once
// Settings: the player's sound and vibration switches as the SDK first writes them, and the date of
// the first run. The game's own settings window reads the same "vibro" and "sound" keys.
namespace Korvel::Internal::Scripts {

class Settings {
 public:
  Settings() = delete;

  static constexpr const char* VIBRO_KEY = "vibro";
  static constexpr const char* SOUND_KEY = "sound";
  static constexpr const char* START_GAME_STAMP = "start_game_stamp";

  static inline bool VibrationIsActive = true;
  static inline bool SoundIsActive = true;
  static inline bool IsFirstRun = false;
  static inline bool isLoad = false;

  // Reads both switches, or on the first run (either key missing) writes both as on and stamps the date.
  static void Load();
};

}  // namespace Korvel::Internal::Scripts
