#pragma once
// ActivityManager: the progress counters in the preference store. Every call reads or writes at once.
#include <string>

class ActivityManager {
 public:
  static inline const std::string LEVEL_KEY = "Levelnew_";
  static inline const std::string FIRST_PLAY_KEY = "firstplay";
  static inline const std::string REWARD_WATCH_KEY = "reward_watch";

  // The number of completed levels, L.
  static int GetPlayerLevel();
  static void UpdatePlayerLevel();
  // 1 until the player first leaves the age screen forward, then 0.
  static int FirstTimePlay();
  static void FirstTimePlayed();
  static int TotalRewardClick();
  static void UpdateRewardClickCount();
};
