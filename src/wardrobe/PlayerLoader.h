#pragma once
// PlayerLoader: paints a character with the saved looks. Each PropertyToChange names a profile key and
// the renderer slots it paints; stored value v shows Materials[v]. A key never written leaves the
// scene's material. The parents' loader (_isParent) draws them older from level 13 on: its second
// property then shows its third material, whatever was stored.
#include <vector>

#include "common/PropertyToChange.h"
#include "platform/core/Core.h"

class PlayerLoader : public engine::Component {
 public:
  static constexpr int kOlderParentsLevel = 13;
  static constexpr std::size_t kOlderProperty = 1;
  static constexpr std::size_t kOlderMaterial = 2;

  // Configuration.
  std::vector<PropertyToChange> propertysToChange;
  bool _isParent = false;

  void OnEnable() override;

  // The content check: a table whose materials cannot show every value of its key.
  std::vector<std::string> ContentFaults() const;
};
