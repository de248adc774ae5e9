/*
 * Reports each launch to the attribution SDK, then measures the time since the stored launch date
 * and reports retention when it comes to one whole day. The date is written only while none is
 * stored, so later launches measure from the same moment.
 */
#include "sdk/scripts/OpenEventScript.h"

#include <cmath>

#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "sdk/Korvel.h"
#include "sdk/attribution/AdjustConstants.h"
#include "sdk/attribution/AdjustWrapper.h"
#include "sdk/scripts/DeviceFormat.h"

namespace Korvel::Internal::Scripts {

void OpenEventScript::Start() {
  using Attribution::AdjustConstants;
  using Attribution::AdjustWrapper;
  using engine::PlayerPrefs;

  AdjustWrapper::TrackToken(AdjustConstants::StartAppEventId(), AdjustConstants::kStartAppEventName);
  Log("App open event tracked");
  engine::DontDestroyOnLoad(&gameObject());

  const LocalDateTime now = DateTimeExtensions::Now();
  // The key exists but the "?" default came back, which is how a value of another type shows
  // itself. It is left in place.
  if (PlayerPrefs::HasKey(LAUNCH_DATE_KEY) && PlayerPrefs::GetString(LAUNCH_DATE_KEY, "?") == "?") {
    LogWarning(std::string(LAUNCH_DATE_KEY) + ": the stored launch date is not a text; no retention event");
    return;
  }
  std::string stored = PlayerPrefs::GetString(LAUNCH_DATE_KEY, "");
  if (stored.empty()) {
    stored = DeviceFormat::DateTime(now);
    PlayerPrefs::SetString(LAUNCH_DATE_KEY, stored);
  }
  const std::optional<LocalDateTime> launch = DeviceFormat::ParseDateTime(stored);
  if (!launch) {
    // Another date form (the device's region changed) or a damaged value: read as this launch, so
    // no retention is reported; the stored text stays as it is.
    LogWarning(std::string(LAUNCH_DATE_KEY) + ": the stored launch date cannot be read; no retention event");
    return;
  }
  const double seconds = DateTimeExtensions::TotalSeconds(now) - DateTimeExtensions::TotalSeconds(*launch);
  // Truncation keeps whole days only: 90000 seconds give 1 and report, 172800 give 2 and do not. A
  // clock set back gives zero or less, so nothing is sent.
  const double days = std::trunc(seconds / 86400.0);
  if (days == 1.0) {
    AdjustWrapper::TrackToken(AdjustConstants::Retention(), AdjustConstants::kRetentionEventName);
    Log("Retention event tracked");
  }
}

ENGINE_COMPONENT(OpenEventScript) {}

}  // namespace Korvel::Internal::Scripts
