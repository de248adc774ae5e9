#pragma once
// UI helpers for tests: find widgets of active objects by name and press them as a player would.
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace testsupport {

// The Button of the active object with that name (or path from a root); null if none.
engine::Button* FindButton(const std::string& nameOrPath);
engine::Text* FindText(const std::string& nameOrPath);
engine::Toggle* FindToggle(const std::string& nameOrPath);

// Taps the named button. Fails the test when there is no such button; returns whether the tap
// reached it (a button that cannot be tapped ignores it).
bool ClickButton(const std::string& nameOrPath);

// The names of every button of the loaded scenes that a tap would reach now.
std::vector<std::string> TappableButtons();

}  // namespace testsupport
