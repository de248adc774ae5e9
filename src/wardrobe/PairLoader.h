#pragma once
// PairLoader: shows the partner of the saved sex (entry 0 for partner sex 0, entry 1 for sex 1). The
// parents' partner is preferred once it was saved; before any choice the loader's own object name says
// which partner the scene stands for.
#include <array>
#include <string>

#include "platform/core/Core.h"

class PairLoader : public engine::Component {
 public:
  static inline const std::string WOMAN_OBJECT = "Woman_Skin_Parent_Pair";
  static inline const std::string MAN_OBJECT = "Man_Skin_Parent_Pair";

  // Configuration.
  std::array<engine::Ref<engine::GameObject>, 2> _pairToLoad;
  bool _isParent = false;

  void OnEnable() override;
};
