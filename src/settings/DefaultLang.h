#pragma once
// DefaultLang: sets the game language from the device language each time it starts, over any earlier
// choice; a device language the game does not name leaves the package's language as it is.
#include "platform/core/Core.h"

class DefaultLang : public engine::Component {
 public:
  static constexpr const char* kNameLogSuffix = " DEFAULTLANG";
  static constexpr const char* kCodeLogSuffix = " DEFAULTCODE";

  void Start() override;
};
