/*
 * Start clones the template at z = 0, 10, 20 and so on up to 90, or does nothing when no template
 * is set.
 */
#include "flow/LevelGenerator.h"

#include "platform/core/Reflection.h"

void LevelGenerator::Start() {
  if (!_platformTemplate) return;
  for (int i = 0; i < kPieces; ++i)
    engine::Instantiate(*_platformTemplate, engine::Vector3{0.f, 0.f, kSpacing * static_cast<float>(i)},
                        engine::Identity());
}

ENGINE_COMPONENT(LevelGenerator) { Field("_platformTemplate", &LevelGenerator::_platformTemplate); }
