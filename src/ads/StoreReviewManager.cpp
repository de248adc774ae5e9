/*
 * Runs the store's review as a coroutine: AskReview starts it, and RequestReview waits for two
 * store operations in turn, the second built from the first's result.
 */
#include "ads/StoreReviewManager.h"

#include "platform/core/Reflection.h"
#include "platform/services/Services.h"

using namespace engine;

void StoreReviewManager::AskReview() {
  Debug::Log("AskReview requested");
  StartCoroutine(RequestReview());
}

Coroutine StoreReviewManager::RequestReview() {
  IStoreReview& store = Services::StoreReview();
  co_await NextFrame{};
  ReviewRequestOperation request = store.RequestReviewFlow();
  co_await request;
  // GetResult is read only after a success.
  if (!request.IsSuccessful()) co_return;
  ReviewLaunchOperation launch = store.LaunchReviewFlow(request.GetResult());
  co_await launch;
}

ENGINE_COMPONENT(StoreReviewManager) { Method("AskReview", &StoreReviewManager::AskReview); }
