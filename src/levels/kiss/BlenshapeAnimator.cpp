/*
 * Starts one endless tween sequence for each mesh and leaves the rest to the tween engine, so no
 * Update is needed.
 */
#include "levels/kiss/BlenshapeAnimator.h"

#include "platform/core/Reflection.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace tw = engine::tween;

void BlenshapeAnimator::Start() {
  for (const engine::Ref<engine::SkinnedMeshRenderer>& mesh : skinnedMesh) {
    if (!mesh) continue;
    // Yoyo runs the second loop backwards, so the key returns to the weight it started from; with
    // the rest, one round takes 0.5 + 0.5 + 2 = 3 seconds.
    tw::Sequence::Create()
        .Append(tw::DOBlendShapeWeight(*mesh, 0, 0.f, kHalfBlinkSeconds)
                    .SetEase(tw::Ease::InCirc)
                    .SetLoops(2, tw::LoopType::Yoyo))
        .AppendInterval(kRestSeconds)
        .SetLoops(-1)
        .SetTarget(mesh.get());
  }
}

ENGINE_COMPONENT(BlenshapeAnimator) { Field("skinnedMesh", &BlenshapeAnimator::skinnedMesh); }
