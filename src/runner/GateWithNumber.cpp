/*
 * Fires once when the crowd leader passes the gate's plane, sinks the panel on that side and, at a
 * Count gate, changes the crowd by the number on that side's label. Start finds the crowd that
 * Update watches; without one the gate stays idle.
 */
#include "runner/GateWithNumber.h"

#include <charconv>
#include <limits>

#include "common/VibrationManager.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"
#include "runner/CrowdMaker.h"

std::optional<int> GateWithNumber::ParseCount(std::string_view label) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!label.empty() && blank(label.front())) label.remove_prefix(1);
  while (!label.empty() && blank(label.back())) label.remove_suffix(1);
  // std::from_chars does not accept a leading '+', so it is taken off by hand: " +5 " is trimmed
  // to "+5", then cut to "5", and gives 5.
  const bool plus = !label.empty() && label.front() == '+';
  if (plus) label.remove_prefix(1);
  // from_chars takes a leading '-' itself; a second sign after '+' is no number.
  if (label.empty() || (plus && label.front() == '-')) return std::nullopt;
  int value = 0;
  const char* end = label.data() + label.size();
  const auto [ptr, ec] = std::from_chars(label.data(), end, value);
  // Both tests are needed: "12a" parses as 12 but stops before the end, while a number too large
  // for int sets ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void GateWithNumber::Start() {
  // Not the base start: the number panels keep their own pictures and the crowd is watched instead.
  _crowdMaker = engine::FindObjectOfType<CrowdMaker>();
}

void GateWithNumber::Update() {
  if (_isActivated || !_crowdMaker) return;
  const auto watched = GateRule::Crossing(transform(), &_crowdMaker->transform());
  if (!watched) return;
  if (VibrationManager::I) VibrationManager::MediumHaptic();
  // Set before the label is looked at, so a missing or unreadable label uses up the gate too.
  _isActivated = true;
  const GATE_SIDE side = GateRule::SideOf(watched->x);
  SinkPanel(side);
  if (_gateType != GATE_TYPE::Count) return;
  const engine::Text* label = side == GATE_SIDE::Left ? LeftValue() : RightValue();
  if (!label) return;
  const std::optional<int> n = ParseCount(label->text());
  if (!n) return;  // a label that is no number changes nothing
  // Removal takes a positive amount, so -8 removes 8. The smallest int has no positive counterpart
  // and negating it would overflow, so the largest int is used instead.
  if (*n < 0)
    _crowdMaker->RemoveFromCrowd(*n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -*n);
  else
    _crowdMaker->UpdateFriendCount(*n);
}

ENGINE_COMPONENT(GateWithNumber) {
  Base<Gate>();
  Field("_leftValue", &GateWithNumber::_leftValue);
  Field("_rightValue", &GateWithNumber::_rightValue);
}
