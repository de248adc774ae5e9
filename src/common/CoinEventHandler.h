#pragma once
// CoinEventHandler: the coin hub. Every change of the balance is raised here, and the scene's coin
// counter applies it; a picked 3D coin announces where it was on screen, so a copy can fly to the
// counter.
#include "platform/core/Event.h"
#include "platform/math/Math.h"

class CoinEventHandler {
 public:
  CoinEventHandler() = delete;
  using CoinEvents = engine::Event<int>;                  // valueToUpdate
  using CoinMoveEvents = engine::Event<engine::Vector3>;  // rectTransform: a screen position

  static inline CoinEvents onUpdateCoinsCount;
  static inline CoinMoveEvents onMoveCoin;

  // The only way to change the balance: negative to spend.
  static void RaiseOnUpdateCoinValue(int valueToUpdate) { onUpdateCoinsCount.Raise(valueToUpdate); }
  static void RaiseOnMoveCoin(engine::Vector3 rectTransform) { onMoveCoin.Raise(rectTransform); }
};
