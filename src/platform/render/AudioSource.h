#pragma once
// AudioSource: plays a clip at a volume. No sound is made; a clip "plays" for its length of game time
// (for ever when it loops) or until stopped, and plays are recorded for tests and viewers (the latest
// ones, and a count of all: a source that lives through many scenes stays bounded).
// One-shots play alongside the main clip without replacing it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/RecentRecord.h"
#include "platform/core/Ref.h"
#include "platform/render/AudioClip.h"

namespace engine {

struct AudioPlay {
  Ref<AudioClip> clip;
  float volume = 1.f;  // the source's volume times a one-shot's scale, at the time of the play
  double time = 0.0;   // game time of the play
  bool oneShot = false;
  bool muted = false;
};

class AudioSource : public Component {
 public:
  // Configuration (scene data).
  Ref<AudioClip> _clip;
  float _volume = 1.f;
  bool _loop = false;
  bool _mute = false;
  bool _playOnAwake = true;

  Ref<AudioClip> clip() const { return _clip; }
  // Changing the clip stops the one playing, as the phone engine does.
  void SetClip(Ref<AudioClip> c);
  float volume() const { return _volume; }
  void SetVolume(float v);  // clamped to 0..1
  bool loop() const { return _loop; }
  void SetLoop(bool v) { _loop = v; }
  bool mute() const { return _mute; }
  void SetMute(bool v) { _mute = v; }

  // Plays the clip from its start (restarting it); nothing without a clip.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1.f);
  // True while the clip or a one-shot plays.
  bool isPlaying() const;
  // Seconds into the clip (0 when it does not play).
  float time() const;

  // The latest plays, oldest first (at least the last 256).
  const std::vector<AudioPlay>& plays() const { return plays_.items(); }
  // Every play since the source was made.
  int playCount() const { return static_cast<int>(plays_.total()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ClipPlaying() const;
  bool playing_ = false;
  bool paused_ = false;
  double startTime_ = 0.0;
  double pausedAt_ = 0.0;
  std::vector<double> oneShotEnds_;  // of the one-shots still playing
  RecentRecord<AudioPlay> plays_;
};

}  // namespace engine
