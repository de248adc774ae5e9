/*
 * Each counter lives in the preference store under its own key, and an update reads it through its
 * getter and writes it back one higher, so a missing key becomes 1.
 */
#include "common/ActivityManager.h"

#include "platform/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

int ActivityManager::GetPlayerLevel() { return PlayerPrefs::GetInt(LEVEL_KEY, 0); }
void ActivityManager::UpdatePlayerLevel() { PlayerPrefs::SetInt(LEVEL_KEY, GetPlayerLevel() + 1); }
// Without a stored value this gives 1, so a new profile counts as a first play.
int ActivityManager::FirstTimePlay() { return PlayerPrefs::GetInt(FIRST_PLAY_KEY, 1); }
void ActivityManager::FirstTimePlayed() { PlayerPrefs::SetInt(FIRST_PLAY_KEY, 0); }
int ActivityManager::TotalRewardClick() { return PlayerPrefs::GetInt(REWARD_WATCH_KEY, 0); }
void ActivityManager::UpdateRewardClickCount() { PlayerPrefs::SetInt(REWARD_WATCH_KEY, TotalRewardClick() + 1); }
