/*
 * Fills the shared switch flags from the preferences, or starts them off on the first run.
 */
#include "sdk/scripts/Settings.h"

#include "platform/prefs/PlayerPrefs.h"
#include "sdk/scripts/DeviceFormat.h"

namespace Korvel::Internal::Scripts {

void Settings::Load() {
  using engine::PlayerPrefs;
  isLoad = true;
  if (PlayerPrefs::HasKey(VIBRO_KEY) && PlayerPrefs::HasKey(SOUND_KEY)) {
    VibrationIsActive = PlayerPrefs::GetInt(VIBRO_KEY, 1) != 0;
    SoundIsActive = PlayerPrefs::GetInt(SOUND_KEY, 1) != 0;
    // IsFirstRun is not cleared here, so after a first run it stays true through later Load calls
    // in the same process.
    return;
  }
  VibrationIsActive = true;
  SoundIsActive = true;
  IsFirstRun = true;
  PlayerPrefs::SetInt(VIBRO_KEY, 1);
  PlayerPrefs::SetInt(SOUND_KEY, 1);
  PlayerPrefs::SetString(START_GAME_STAMP, DeviceFormat::ShortDate(DateTimeExtensions::Now()));
}

}  // namespace Korvel::Internal::Scripts
