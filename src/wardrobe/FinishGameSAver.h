#pragma once
// FinishGameSAver: at a win, the character's and the partner's looks become the parents' looks of
// the next generation.
#include "platform/core/Core.h"

class FinishGameSAver : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Copies "sex", "eye", "hair", "skin" and the partner's four into the parents' keys; absent reads 0.
  static void SaveParents();

 private:
  void OnLevelFinished() { SaveParents(); }
};
