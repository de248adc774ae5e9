/*
 * Forwards the controls to the one tween handle; play and restart call the derived class's Create
 * when that handle is inactive, the others never make a tween.
 */
#include "platform/tween/TweenPlayer.h"

#include "platform/core/Reflection.h"

namespace engine::tween {

void TweenPlayer::DOPlay() {
  if (tween_.IsActive())
    tween_.Play();
  else
    Create();
}
void TweenPlayer::DOPause() { tween_.Pause(); }
void TweenPlayer::DORestart() {
  if (tween_.IsActive())
    tween_.Restart();
  else
    Create();
}
void TweenPlayer::DORewind() { tween_.Rewind(); }
void TweenPlayer::DOComplete() { tween_.Complete(); }
void TweenPlayer::DOKill() { tween_.Kill(); }

// The manager owns the tween, so it has to be ended here along with its component.
void TweenPlayer::OnDestroy() { tween_.Kill(); }

ENGINE_COMPONENT(TweenPlayer) {
  Method("DOPlay", &TweenPlayer::DOPlay);
  Method("DOPause", &TweenPlayer::DOPause);
  Method("DORestart", &TweenPlayer::DORestart);
  Method("DORewind", &TweenPlayer::DORewind);
  Method("DOComplete", &TweenPlayer::DOComplete);
  Method("DOKill", &TweenPlayer::DOKill);
}

}  // namespace engine::tween
