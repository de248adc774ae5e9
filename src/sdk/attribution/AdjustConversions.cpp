/*
 * Translates an ad format's name into a storage key or a placement name. Both lookups lower the
 * text first, because the format constants they compare with are all lower case.
 */
#include "sdk/attribution/AdjustConversions.h"

#include <stdexcept>

#include "platform/core/Debug.h"
#include "sdk/Korvel.h"

namespace Korvel::Internal::Attribution {
std::string AdjustConversions::GetKeyByAdFormat(const std::string& adFormat) {
  engine::Debug::Log("AdjustConversions:GetKeyByAdFormat:" + adFormat);
  const std::string format = Lower(adFormat);
  if (format == INTERSTITIAL_FORMAT) return INTERSTITIAL_KEY;
  if (format == REWARD_VIDEO_FORMAT) return REWARD_VIDEO_KEY;
  // The fallback also takes in unknown formats, so their values share the banner key, while
  // GetPlacementString keeps them apart with an empty text.
  return BANNER_KEY;
}

std::string AdjustConversions::GetPlacementString(const std::string& ad_format) {
  const std::string format = Lower(ad_format);
  if (format == INTERSTITIAL_FORMAT) return "full";
  if (format == REWARD_VIDEO_FORMAT) return "rewarded_video";
  if (format == BANNER_FORMAT) return "banner";
  return {};
}

void AdjustConversions::GetRevenueList() {
  throw std::invalid_argument("Error: Revenues should be set in Korvel settings");
}

}  // namespace Korvel::Internal::Attribution
