/*
 * Keeps one live instance reachable through I, destroys any later duplicate, and forwards
 * interstitial requests to the ad manager, dropping them while none exists.
 */
#include "ads/AdsRewardPopup.h"

#include "ads/MaxAdsManager.h"
#include "platform/core/Reflection.h"

void AdsRewardPopup::Awake() {
  if (I && I.get() != this) {
    Destroy(this);
    return;
  }
  I = this;
}

void AdsRewardPopup::ShowInter(const std::string& place) {
  if (MaxAdsManager::instance) MaxAdsManager::instance->ShowInter(place);
}

ENGINE_COMPONENT(AdsRewardPopup) { Method("ShowInter", &AdsRewardPopup::ShowInter); }
