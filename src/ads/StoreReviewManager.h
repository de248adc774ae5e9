#pragma once
// StoreReviewManager: asks the store for its in-app review flow. The store decides whether a dialog
// shows; the game learns nothing, and a failed request ends quietly.
#include "platform/core/Core.h"
#include "sdk/scripts/Singleton.h"

class StoreReviewManager : public Korvel::Internal::Scripts::Singleton<StoreReviewManager> {
 public:
  // For a button in scene data: starts one review routine (a second call starts another).
  void AskReview();

 private:
  engine::Coroutine RequestReview();
};
