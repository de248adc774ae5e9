#include "ads/AdsRewardPopup.h"

#include "ads/MaxAdsManager.h"
#include "platform/core/Reflection.h"

void AdsRewardPopup::Awake() {
  if (I && I.get() != this) {
    Destroy(this);
    return;
  }
  I = this;
  IInterstitialAds::Register(this);
}

void AdsRewardPopup::OnDestroy() { IInterstitialAds::Unregister(this); }

void AdsRewardPopup::ShowInter(const std::string& place) {
  if (MaxAdsManager::instance) MaxAdsManager::instance->ShowInter(place);
}

void AdsRewardPopup::InitializeBannerAds() {
  if (MaxAdsManager::instance) MaxAdsManager::instance->InitializeBannerAds();
}

ENGINE_COMPONENT(AdsRewardPopup) {
  Method("ShowInter", &AdsRewardPopup::ShowInter);
  Method("InitializeBannerAds", &AdsRewardPopup::InitializeBannerAds);
}
