#pragma once
// AudioManager: the level music. Picks the clip by the scene's build index when a level starts, stops
// at the finish, and follows the sound switch by volume alone, so switching sound back on does not
// restart the tune.
#include "platform/core/Core.h"
#include "platform/render/AudioClip.h"
#include "platform/render/AudioSource.h"

class AudioManager : public engine::Component {
 public:
  static inline engine::Ref<AudioManager> I;

  // Configuration (scene data).
  engine::Ref<engine::AudioClip> _runnerAudio;
  engine::Ref<engine::AudioClip> _answerAudio;
  engine::Ref<engine::AudioClip> _otherAudio;

  enum class Music { Runner, Answer, Other };
  // The music of a scene by its build index; anything outside the runner and answer lists (scenes
  // outside the build list included) gets the other music.
  static Music MusicForBuildIndex(int buildIndex);

  engine::Ref<engine::AudioSource> levelMusic() const { return _levelMusic; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelStarted();
  void OnLevelFinished();
  void OnSwitchSound(bool enabled);
  engine::Ref<engine::AudioClip> ClipFor(Music music) const;

  engine::Ref<engine::AudioSource> _levelMusic;
};
