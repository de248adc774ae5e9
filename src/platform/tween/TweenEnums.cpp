// Scene-data names of the tween enums, for the components' configuration fields.
#include "platform/core/Reflection.h"
#include "platform/tween/TweenAnimation.h"

namespace engine::tween {

ENGINE_ENUM(Ease) {
  // Registers each integer from Unset to InOutBounce, both included, under the text EaseName
  // returns, so an enumerator placed outside that range gets no name here.
  for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutBounce); ++i)
    Value(EaseName(static_cast<Ease>(i)), static_cast<Ease>(i));
}

ENGINE_ENUM(LoopType) {
  Value("Restart", LoopType::Restart);
  Value("Yoyo", LoopType::Yoyo);
  // Each loop adds the whole change again: from 0 to 10, the third loop (index 2) ends at 0 + 10 *
  // (1 + 2) = 30.
  Value("Incremental", LoopType::Incremental);
}

ENGINE_ENUM(RotateMode) {
  Value("Fast", RotateMode::Fast);
  Value("FastBeyond360", RotateMode::FastBeyond360);
}

ENGINE_ENUM(PathType) {
  Value("Linear", PathType::Linear);
  Value("CatmullRom", PathType::CatmullRom);
}

// Listed by hand, unlike Ease: a new enumerator has no scene name until it gets a line here.
ENGINE_ENUM(TweenAnimationType) {
  Value("Move", TweenAnimationType::Move);
  Value("LocalMove", TweenAnimationType::LocalMove);
  Value("Rotate", TweenAnimationType::Rotate);
  Value("LocalRotate", TweenAnimationType::LocalRotate);
  Value("Scale", TweenAnimationType::Scale);
  Value("Jump", TweenAnimationType::Jump);
  Value("LocalJump", TweenAnimationType::LocalJump);
}

}  // namespace engine::tween
