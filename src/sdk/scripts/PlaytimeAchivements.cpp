/*
 * Turns frame time into stored play time and one-time milestones. Update gathers seconds in oneMin
 * and, for each full minute, raises the stored playTime and calls OnMinute, which reports the
 * total and then checks the ladder. The counters are static and shared, so only the registered
 * instance may advance them. Awake must run first, because it loads the unlocked flags that stop a
 * milestone from being sent again.
 */
#include "sdk/scripts/PlaytimeAchivements.h"

#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Services.h"
#include "sdk/Korvel.h"
#include "sdk/attribution/AdjustConstants.h"
#include "sdk/attribution/AdjustWrapper.h"
#include "sdk/scripts/DateTimeExtensions.h"
#include "sdk/scripts/DeviceFormat.h"
#include "sdk/scripts/ImpressionAchivements.h"

namespace Korvel::Internal::Scripts {

std::string PlaytimeAchivement::ValueString() const { return DeviceFormat::Number(Value); }

std::string PlaytimeAchivement::PreferenceKey() const {
  return PlaytimeAchivements::kAchivementKeyPrefix + std::to_string(NumberOfAchivement);
}

// Order here is the order of checking, while the number only picks the key: the 10-minute entry is
// stored under playTimeAchivements_6. Changing a number would tie a player's saved flag to another
// milestone.
std::vector<PlaytimeAchivement> PlaytimeAchivements::BuildLadder() {
  // The numbers are the stored keys' suffixes: the 40-minute milestone is number 0.
  return {{5.f, false, 5},  {10.f, false, 6},  {20.f, false, 7},  {40.f, false, 0},
          {80.f, false, 1}, {150.f, false, 2}, {250.f, false, 3}, {400.f, false, 4}};
}

void PlaytimeAchivements::Awake() {
  using engine::PlayerPrefs;
  if (!instance) {
    instance = this;
    // Nothing of an earlier launch in this process carries over: the seconds of an unfinished
    // minute are lost, and the stored values are read afresh.
    oneMin = 0.f;
    playTime.ResetCache();
    startTime.ResetCache();
  }
  // Written only while the key is absent, so later launches keep the first moment.
  if (!startTime.IsSetted()) startTime.Save(DateTimeExtensions::TotalSeconds(DateTimeExtensions::Now()));
  // Key 0 stands for the whole ladder, because the first run writes all the keys together. A
  // single missing key reads as not achieved.
  if (PlayerPrefs::HasKey(std::string(kAchivementKeyPrefix) + "0")) {
    for (PlaytimeAchivement& a : Achivements) a.Achived = PlayerPrefs::GetInt(a.PreferenceKey(), 0) == 1;
  } else {
    for (const PlaytimeAchivement& a : Achivements) PlayerPrefs::SetInt(a.PreferenceKey(), 0);
  }
  PlayerPrefs::Save();
  engine::DontDestroyOnLoad(&gameObject());
}

void PlaytimeAchivements::Update() {
  // A second copy would count every frame twice.
  if (instance.get() != this) return;
  // With 59.5 seconds gathered, a 61-second frame gives 120.5: the loop runs twice, counts two
  // minutes and leaves 0.5.
  oneMin += engine::Time::deltaTime();
  // Whole minutes only, the rest carried into the next one, so play time stays a whole number of
  // minutes however long a frame is.
  while (oneMin >= 60.f) {
    oneMin -= 60.f;
    // The total is stored before OnMinute runs, so the reports include the minute just completed.
    const int seconds = playTime.value() + 60;
    playTime.SetValue(seconds);
    OnMinute(seconds / 60);
  }
}

void PlaytimeAchivements::OnMinute(int minutes) {
  using engine::Services;
  Log("<color=blue>PlayTime: " + std::to_string(minutes) + " min.</color>");
  // Matches 25, 50, 75 and 100 only.
  if (minutes > 0 && minutes % 25 == 0 && minutes <= 100)
    Services::EventAnalytics().LogEvent("PlayTime:" + std::to_string(minutes) + "minutes");

  engine::UserProfile profile;
  profile.Apply("PlayTime", minutes);
  if (ImpressionAchivements* impressions = ImpressionAchivements::instance.get()) {
    // The check avoids dividing by zero. Both operands are integers, so 7 minutes over 2
    // impressions is reported as 3.
    if (impressions->userRewardedImpressions >= 1)
      profile.Apply("Rewarded Density", minutes / impressions->userRewardedImpressions);
    if (impressions->userInterImpressions >= 1)
      profile.Apply("Inter Density", minutes / impressions->userInterImpressions);
  }
  Services::ProfileAnalytics().ReportUserProfile(profile);
  Services::ProfileAnalytics().SendEventsBuffer();
  CheckPlayTimeAchievements(minutes);
}

// There is no early exit, so several milestones can unlock in one pass. The closing Save also
// covers the play time Update has just set.
void PlaytimeAchivements::CheckPlayTimeAchievements(int minutes) {
  for (PlaytimeAchivement& a : Achivements) {
    if (a.Achived) continue;
    HandlePlaytimeAchivement(a, minutes);
    if (a.Achived) engine::PlayerPrefs::SetInt(a.PreferenceKey(), 1);
  }
  engine::PlayerPrefs::Save();
}

// The comparison is strict: the 5-minute milestone is still locked at minute 5 and unlocks at
// minute 6. This method sets the flag in memory only; its caller writes it to the preferences.
void PlaytimeAchivements::HandlePlaytimeAchivement(PlaytimeAchivement& a, int minutes) {
  if (!(static_cast<float>(minutes) > a.Value) || a.Achived) return;
  engine::Services::EventAnalytics().LogEvent("PlayTime_" + a.ValueString());
  engine::Debug::LogWarning("Achivement unlocked and send: PlayTime_" + a.ValueString());
  Attribution::AdjustWrapper::TrackEvent(Attribution::AdjustConstants::TokensForPlaytime(),
                                         "playtime_" + a.ValueString());
  a.Achived = true;
}

ENGINE_COMPONENT(PlaytimeAchivements) {}

}  // namespace Korvel::Internal::Scripts
