/*
 * Timed probes from Update and manual ones from the button both end in OnProbeDone, which opens or
 * closes the window, sets the time scale and clears the loading display. _windowShown and
 * resumeScale_ carry the pause between calls: Update keeps forcing the scale to 0 while the window
 * is up and saves any other value for the moment it closes.
 */
#include "ads/NoInternet.h"

#include "ads/ProbeAddress.h"
#include "platform/core/Reflection.h"
#include "platform/services/Services.h"
#include "platform/tween/TransformTweens.h"

using namespace engine;

void NoInternet::OnEnable() {
  if (_checkConnection) _checkConnection->onClick.AddListener(this, &NoInternet::CheckConnection);
}

void NoInternet::OnDisable() {
  if (_checkConnection) _checkConnection->onClick.RemoveAllListeners();
}

void NoInternet::Update() {
  // While the window holds the game paused, a resume from elsewhere is remembered for later, not run.
  if (_windowShown && Time::timeScale() != 0.f) {
    resumeScale_ = Time::timeScale();
    Time::SetTimeScale(0.f);
  }
  _counter += kCounterStep;
  if (_counter <= _cooldownTime) return;
  Debug::Log("Checking Internet");
  StartProbe();
  _counter = 0.f;
}

void NoInternet::CheckConnection() {
  StartProbe();
  if (_loadingPanel) _loadingPanel->SetActive(true);
  if (_loadingImg) {
    StopSpinner();  // one spinner, however often the button is pressed
    // Loops until killed. SetUpdate(true) makes it ignore the time scale, which is 0 while the
    // window is up and would otherwise freeze it.
    spinner_ = tween::DORotate(_loadingImg->transform(), {0, 0, -360}, kSpinSeconds, tween::RotateMode::FastBeyond360)
                   .SetEase(tween::Ease::Linear)
                   .SetLoops(-1, tween::LoopType::Incremental)
                   .SetUpdate(true);
  }
}

void NoInternet::StartProbe() {
  // The request may finish after this component is destroyed, so the callback holds a Ref and
  // tests it first.
  Ref<NoInternet> self(this);
  Services::WebRequests().Get(ProbeAddress()).OnCompleted([self](const WebRequest& request) {
    if (self) self->OnProbeDone(request.error().empty());
  });
}

void NoInternet::OnProbeDone(bool reachable) {
  if (!reachable) {
    // Only the failure that opens the window saves the scale. A second one would save the paused
    // 0, and closing would leave the game frozen; opened at 1, it returns to 1 after any number of
    // failures.
    if (!_windowShown) resumeScale_ = Time::timeScale();
    _windowShown = true;
    Show();
    IsInternetAvilable = false;
    Time::SetTimeScale(0.f);
  } else if (_windowShown) {
    _windowShown = false;
    Hide();
    Time::SetTimeScale(resumeScale_);
  }
  // The flag follows every good probe, not only the one that closes the window.
  if (reachable) IsInternetAvilable = true;
  // Runs for either result and for timed probes too, so whichever probe finishes first ends the
  // manual check's display.
  if (_loadingPanel) _loadingPanel->SetActive(false);
  StopSpinner();
  Debug::Log(Str(IsInternetAvilable ? "True" : "False", " internet"));
}

void NoInternet::StopSpinner() {
  if (spinner_.IsActive()) spinner_.Kill();
  spinner_ = {};
}

void NoInternet::Show() {
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
}

// Only the child is switched off; this object stays active so that Update goes on probing. Without
// children there is nothing to hide.
void NoInternet::Hide() {
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
}

ENGINE_COMPONENT(NoInternet) {
  Field("_cooldownTime", &NoInternet::_cooldownTime);
  Field("_checkConnection", &NoInternet::_checkConnection);
  Field("_loadingPanel", &NoInternet::_loadingPanel);
  Field("_loadingImg", &NoInternet::_loadingImg);
  Method("Show", &NoInternet::Show);
  Method("Hide", &NoInternet::Hide);
  Method("CheckConnection", &NoInternet::CheckConnection);
}
