/*
 * Each physics step turns the connectivity state into a single request: an offline step clears the
 * request flag, and the first online step after it sets the flag and reloads the ads.
 */
#include "ads/DisconnectionAdRequester.h"

#include "ads/IMediationAdManager.h"
#include "ads/InternetChecker.h"
#include "platform/core/Reflection.h"

using namespace engine;

void DisconnectionAdRequester::Start() {
  checker_ = GetComponent<InternetChecker>();
  for (Component* c : GetComponents<Component>())
    if (dynamic_cast<IMediationAdManager*>(c)) {
      manager_ = c;
      break;
    }
}

IMediationAdManager* DisconnectionAdRequester::Manager() const {
  return manager_ ? dynamic_cast<IMediationAdManager*>(manager_.get()) : nullptr;
}

void DisconnectionAdRequester::FixedUpdate() {
  if (!checker_) return;
  if (!checker_->IsInternetAvilable()) {
    isConnectAfterDisconnect_ = false;
    isAdWasRequestedAfterDisconnect_ = false;
    return;
  }
  isConnectAfterDisconnect_ = true;
  // The flag starts true, so even the first request needs an offline step before it; the checker
  // reports offline until a probe succeeds.
  if (isAdWasRequestedAfterDisconnect_) return;
  Debug::Log(kRequestedLog);
  isAdWasRequestedAfterDisconnect_ = true;
  if (IMediationAdManager* manager = Manager()) manager->RequestAllAds();
}

ENGINE_COMPONENT(DisconnectionAdRequester) {}
