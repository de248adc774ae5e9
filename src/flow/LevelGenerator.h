#pragma once
#include "platform/core/Core.h"

// Lays ten copies of a platform piece along z, ten units apart, at the scene's top level.
class LevelGenerator : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _platformTemplate;

  static constexpr int kPieces = 10;
  static constexpr float kSpacing = 10.f;
  void Start() override;
};
