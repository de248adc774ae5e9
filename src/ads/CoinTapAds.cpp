/*
 * Turns a tap on the coin's collider into a request for a rewarded ad and pays the coins through a
 * callback handed to MaxAdsManager.
 */
#include "ads/CoinTapAds.h"

#include "ads/MaxAdsManager.h"
#include "common/CoinEventHandler.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace engine;

void CoinTapAds::Awake() {
  _coinClickBtn = GetComponent<Collider>();
  // The reward may arrive after the coin's level is gone; the coins are still the player's.
  Ref<CoinTapAds> self(this);
  onClickCoin = [self] {
    CoinEventHandler::RaiseOnUpdateCoinValue(kRewardCoins);
    if (self) self->gameObject().SetActive(false);
  };
}

void CoinTapAds::Update() {
  const Vector3 euler = transform().eulerAngles();
  // Zeroes only z each frame, so a rotation of (10, 40, 7) becomes (10, 40, 0).
  transform().SetEulerAngles({euler.x, euler.y, 0.f});
  if (TappedThisFrame() && MaxAdsManager::instance) MaxAdsManager::instance->ShowRewardVideo(PLACEMENT, onClickCoin);
}

bool CoinTapAds::TappedThisFrame() const {
  if (!Input::GetMouseButtonDown(0) || !_coinClickBtn) return false;
  Camera* camera = Camera::main();
  if (!camera) return false;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, kTapRayLength)) return false;
  // The hit must be the coin's own transform; a hit on another object does not count as a tap.
  return hit.transform.get() == &_coinClickBtn->transform();
}

ENGINE_COMPONENT(CoinTapAds) {}
