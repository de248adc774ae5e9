/*
 * Compares the checker's state on each physics step and turns a return from offline into a single
 * RequestAllAds call.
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
  // The interface is not a Component, so the reference is kept as one and cast back on each use.
  return manager_ ? dynamic_cast<IMediationAdManager*>(manager_.get()) : nullptr;
}

void DisconnectionAdRequester::FixedUpdate() {
  if (!checker_) return;
  // A probe that failed while the game was paused counts even when a later one got through.
  const bool missedSpell = checker_->failedProbes() != failedProbesSeen_;
  failedProbesSeen_ = checker_->failedProbes();
  // A rise in the count, say from 2 to 3, clears both flags even when online now; the next step
  // without a rise makes the request.
  if (!checker_->IsInternetAvilable() || missedSpell) {
    isConnectAfterDisconnect_ = false;
    isAdWasRequestedAfterDisconnect_ = false;
    return;
  }
  isConnectAfterDisconnect_ = true;
  if (isAdWasRequestedAfterDisconnect_) return;
  Debug::Log(kRequestedLog);
  isAdWasRequestedAfterDisconnect_ = true;
  if (IMediationAdManager* manager = Manager()) manager->RequestAllAds();
}

ENGINE_COMPONENT(DisconnectionAdRequester) {}
