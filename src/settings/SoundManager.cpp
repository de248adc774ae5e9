/*
 * Plays one clip at a time through the audio source found on the same component's object. Awake
 * settles which instance owns I, and OnEnable relies on that result before it subscribes to the
 * level-finished event. Requested sounds go through PlaySound, which checks the stored setting and
 * looks up the clip, while the event goes straight to Play, where both paths meet.
 */
#include "settings/SoundManager.h"

#include "common/GameEventHandler.h"
#include "common/SettingsSaver.h"
#include "platform/core/Reflection.h"

using namespace engine;

// The first instance to wake claims I. A later one passes itself to Destroy, the component and not
// its game object, and still runs the rest of this method.
void SoundManager::Awake() {
  if (!I)
    I = this;
  else if (I.get() != this)
    Object::Destroy(this);
  _audioSource = GetComponent<AudioSource>();
}

void SoundManager::OnEnable() {
  // A duplicate lives until the end of the frame; it must not play the finish sound a second time.
  if (I.get() != this) return;
  GameEventHandler::onLevelFinished.Subscribe(this, &SoundManager::OnLevelFinished);
}

void SoundManager::OnDisable() { GameEventHandler::onLevelFinished.Unsubscribe(this, &SoundManager::OnLevelFinished); }

// The switch has no default, so a compiler can warn when a new enumerator is left out. A number
// cast from outside the enum, such as 10, falls through to the empty clip.
Ref<AudioClip> SoundManager::ClipFor(SoundType soundType) const {
  switch (soundType) {
    case SoundType::FriendsCatch: return _friendsCatch;
    case SoundType::VisitorOff: return _visitorOff;
    case SoundType::Obstacle: return _obstacle;
    case SoundType::WrongFood: return _wrongFood;
    case SoundType::Coin: return _coin;
    case SoundType::ThingUp: return _thingUp;
    case SoundType::ScoreGoal: return _scoreGoal;
    case SoundType::WrongAnswer: return _wrongAnswer;
    case SoundType::RightAnswer: return _rightAnswer;
    case SoundType::Finish: return _finish;
  }
  return nullptr;
}

void SoundManager::PlaySound(SoundType soundType) {
  // The setting is read on each call, so a change counts from the next sound on; a sound already
  // playing is not stopped here.
  if (!SettingsSaver::SettingEnabled(SettingsSaver::SOUND)) return;
  Play(ClipFor(soundType));
}

// The finish sound does not ask the sound switch: it is heard at every level end.
void SoundManager::OnLevelFinished() { Play(_finish); }

void SoundManager::Play(Ref<AudioClip> clip) {
  // Leaving before SetClip means that an unassigned clip does not cut off the sound now playing.
  if (!_audioSource || !clip) return;
  _audioSource->SetClip(clip);
  _audioSource->Play();
}

// A new sound type needs a name here, a case in ClipFor and its own clip field registered below.
ENGINE_ENUM(SoundType) {
  Value("FriendsCatch", SoundType::FriendsCatch);
  Value("VisitorOff", SoundType::VisitorOff);
  Value("Obstacle", SoundType::Obstacle);
  Value("WrongFood", SoundType::WrongFood);
  Value("Coin", SoundType::Coin);
  Value("ThingUp", SoundType::ThingUp);
  Value("ScoreGoal", SoundType::ScoreGoal);
  Value("WrongAnswer", SoundType::WrongAnswer);
  Value("RightAnswer", SoundType::RightAnswer);
  Value("Finish", SoundType::Finish);
}

ENGINE_COMPONENT(SoundManager) {
  Field("_friendsCatch", &SoundManager::_friendsCatch);
  Field("_visitorOff", &SoundManager::_visitorOff);
  Field("_obstacle", &SoundManager::_obstacle);
  Field("_wrongFood", &SoundManager::_wrongFood);
  Field("_coin", &SoundManager::_coin);
  Field("_thingUp", &SoundManager::_thingUp);
  Field("_scoreGoal", &SoundManager::_scoreGoal);
  Field("_wrongAnswer", &SoundManager::_wrongAnswer);
  Field("_rightAnswer", &SoundManager::_rightAnswer);
  Field("_finish", &SoundManager::_finish);
}
