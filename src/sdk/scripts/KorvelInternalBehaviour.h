#pragma once
// KorvelInternalBehaviour: the SDK's root component. It must sit on a root object of the boot
// scene; it loads the SDK settings, checks the attribution tokens of the build, lives for the whole
// run and starts the SDK once: player settings, the tracking wait, the analytics providers, the
// local notifications, then one green log line. A second copy destroys its object and starts nothing.
#include <string>

#include "platform/core/Core.h"
#include "sdk/scripts/KorvelSettings.h"

namespace Korvel::Internal::Scripts {

class KorvelInternalBehaviour : public engine::Component {
 public:
  static inline engine::Ref<KorvelInternalBehaviour> _instance;

  void Awake() override;
  void OnApplicationPause(bool paused) override;

  KorvelSettings* settings() const { return _korvelSettings.get(); }
  // Whether the start-up routine has reached its end.
  bool initialized() const { return initialized_; }

  // "<color=#RRGGBB>text</color>" in the engine's green.
  static std::string GreenLine(const std::string& text);

 private:
  // The build settings of the run (loaded from the content folder if the host has not) and every
  // attribution token the SDK sends; the error names what is missing.
  static bool CheckBuildSettings();
  engine::Coroutine StartUp();

  engine::Ref<KorvelSettings> _korvelSettings;
  bool initialized_ = false;
};

}  // namespace Korvel::Internal::Scripts
