#pragma once
// ParticleSystem: a particle effect that plays for its duration of game time (or for ever when it
// loops) and can be stopped. No particles are simulated; what the game and a viewer need is whether
// and when it plays, so plays are counted.
#include "platform/core/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  // Configuration (scene data).
  bool _playOnAwake = true;
  float _duration = 1.f;  // game seconds one play lasts
  bool _loop = false;

  // Restarts the effect, also when it already plays. An effect on an inactive object does not play.
  // With children, every particle system below this object plays too, as the phone engine's does.
  void Play(bool withChildren);
  void Play() { Play(true); }
  void Stop(bool withChildren);
  void Stop() { Stop(true); }
  void Clear(bool withChildren = true) { Stop(withChildren); }
  bool isPlaying() const;
  bool isStopped() const { return !isPlaying(); }

  int playCount() const { return playCount_; }
  double lastPlayTime() const { return lastPlayTime_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaySelf();
  bool playing_ = false;
  double endTime_ = 0.0;
  int playCount_ = 0;
  double lastPlayTime_ = -1.0;
};

}  // namespace engine
