#pragma once
// SoundManager: short sound effects on one audio source; a new sound replaces the one playing.
// Effects follow the sound switch, except the finish sound, which plays at every level end.
#include "platform/core/Core.h"
#include "platform/render/AudioClip.h"
#include "platform/render/AudioSource.h"

enum class SoundType {
  FriendsCatch = 0,
  VisitorOff = 1,
  Obstacle = 2,
  WrongFood = 3,
  Coin = 4,
  ThingUp = 5,
  ScoreGoal = 6,
  WrongAnswer = 7,
  RightAnswer = 8,
  Finish = 9,
};

class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> I;

  // Configuration (scene data): one clip per sound type, in the order of SoundType.
  engine::Ref<engine::AudioClip> _friendsCatch;
  engine::Ref<engine::AudioClip> _visitorOff;
  engine::Ref<engine::AudioClip> _obstacle;
  engine::Ref<engine::AudioClip> _wrongFood;
  engine::Ref<engine::AudioClip> _coin;
  engine::Ref<engine::AudioClip> _thingUp;
  engine::Ref<engine::AudioClip> _scoreGoal;
  engine::Ref<engine::AudioClip> _wrongAnswer;
  engine::Ref<engine::AudioClip> _rightAnswer;
  engine::Ref<engine::AudioClip> _finish;

  // Silent while "sound" is off; a value outside SoundType plays nothing.
  void PlaySound(SoundType soundType);
  // The clip of a sound type; empty outside SoundType.
  engine::Ref<engine::AudioClip> ClipFor(SoundType soundType) const;

  engine::Ref<engine::AudioSource> audioSource() const { return _audioSource; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelFinished();
  void Play(engine::Ref<engine::AudioClip> clip);

  engine::Ref<engine::AudioSource> _audioSource;
};
