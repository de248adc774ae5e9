#pragma once
// IStoreReview: the store's in-app review flow: request a flow (an asynchronous operation that gives a
// review info or an error), then launch it with that info (another asynchronous operation). Whether a
// dialog is shown is the store's choice; the game learns nothing of it.
#include <cstdint>

#include "platform/services/AsyncOperation.h"

namespace engine {

enum class ReviewErrorCode { NoError = 0, ErrorRequestingFlow, InvalidRequest, ErrorLaunchingFlow, StoreNotFound };
inline const char* ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "no_error";
    case ReviewErrorCode::ErrorRequestingFlow: return "error_requesting_flow";
    case ReviewErrorCode::InvalidRequest: return "invalid_request";
    case ReviewErrorCode::ErrorLaunchingFlow: return "error_launching_flow";
    case ReviewErrorCode::StoreNotFound: return "store_not_found";
  }
  return "no_error";
}

// The store's handle of one requested flow.
struct ReviewInfo {
  std::uint64_t id = 0;  // 0: no flow
};

struct ReviewLaunch {};

using ReviewRequestOperation = AsyncOperation<ReviewInfo, ReviewErrorCode>;
using ReviewLaunchOperation = AsyncOperation<ReviewLaunch, ReviewErrorCode>;

class IStoreReview {
 public:
  virtual ~IStoreReview() = default;
  virtual ReviewRequestOperation RequestReviewFlow() = 0;
  virtual ReviewLaunchOperation LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine
