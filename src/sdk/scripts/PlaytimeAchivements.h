#pragma once
// PlaytimeAchivements: measures lifetime play time in whole minutes of game time, reports it every
// minute to the profile-analytics SDK with two densities (minutes per rewarded and per interstitial
// impression), sends a play-time event every 25 minutes up to 100, and unlocks eight one-time
// play-time milestones.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "sdk/scripts/Saveable.h"

namespace Korvel::Internal::Scripts {

struct PlaytimeAchivement {
  float Value = 0.f;  // minutes
  bool Achived = false;
  int NumberOfAchivement = 0;  // the suffix of its preference key

  std::string ValueString() const;
  std::string PreferenceKey() const;
};

class PlaytimeAchivements : public engine::Component {
 public:
  static inline engine::Ref<PlaytimeAchivements> instance;
  static constexpr const char* kAchivementKeyPrefix = "playTimeAchivements_";

  // Lifetime play time in seconds, a whole number of minutes.
  static inline Saveable<int> playTime{"playTime", 0};
  // The first run's moment (DateTimeExtensions::TotalSeconds), written once.
  static inline Saveable<double> startTime{"startTime", 0.0};
  // Game seconds gathered towards the next minute; not stored.
  static inline float oneMin = 0.f;

  static std::vector<PlaytimeAchivement> BuildLadder();

  void Awake() override;
  void Update() override;

  void CheckPlayTimeAchievements(int minutes);
  void HandlePlaytimeAchivement(PlaytimeAchivement& achivement, int minutes);

  std::vector<PlaytimeAchivement> Achivements = BuildLadder();

 private:
  void OnMinute(int minutes);
};

}  // namespace Korvel::Internal::Scripts
