/*
 * Scans the model's direct children once at start and writes the active ones that match into the
 * updater's base list.
 */
#include "wardrobe/SetWear.h"

#include "platform/core/Reflection.h"
#include "wardrobe/WearUpdater.h"

void SetWear::Start() {
  if (!wearUpdater) return;
  auto& base = wearUpdater->BaseObjects();
  const auto put = [&base](int index, engine::GameObject& piece) {
    // An index outside the list is ignored; the list is not grown.
    if (index >= 0 && index < static_cast<int>(base.size())) base[static_cast<std::size_t>(index)] = &piece;
  };
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::GameObject& child = transform().GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    const std::string& name = child.name();
    // The three tests are separate, so one name can fill several places; a later child with the
    // same word replaces an earlier one.
    if (name.find("Down") != std::string::npos) put(_downIndex, child);
    if (name.find("Top") != std::string::npos) put(_topIndex, child);
    if (name.find("Hair") != std::string::npos) put(_hairIndex, child);
  }
}

ENGINE_COMPONENT(SetWear) {
  Field("wearUpdater", &SetWear::wearUpdater);
  Field("_downIndex", &SetWear::_downIndex);
  Field("_topIndex", &SetWear::_topIndex);
  Field("_hairIndex", &SetWear::_hairIndex);
}
