#pragma once
// LevelSequence: the scene order rules. Which level scene comes next is arithmetic on the player level
// L (slot s = L mod 24 at build index s + 2; slot 0 opens the first round at 2 and later rounds at 31).
#include <string>

class LevelSequence {
 public:
  static inline const std::string NEXT_ROUND_PLACEMENT = "next_play_round_reward";
  static constexpr float kBootStartEventDelay = 3.f;

  // The build index of the level scene for the current player level and "firstplay".
  static int CurrentLevelScene();
  // Boot: load the level of L; three seconds of game time later report its start.
  static void RouteFromBoot();
  // The age screen's next button: L + 1, clear "firstplay", load that level, report its start.
  static void AdvanceToNextLevel();
  // The next-round popup's play-now button: L + 1 and straight into the next round's opening,
  // with the round-reward offer; "firstplay" stays and no start is reported.
  static void StartNextRoundNow();
  // "L" as the progression events carry it.
  static std::string LevelText(int level);
};
