/*
 * Plays one tune per level through the AudioSource on the same object. Awake settles which copy is
 * the registered one and takes the starting volume from the saved sound setting. While enabled,
 * that copy listens to three events: level start chooses and plays a clip, level finish stops it,
 * and the sound switch changes the volume.
 */
#include "settings/AudioManager.h"

#include <algorithm>
#include <array>

#include "common/GameEventHandler.h"
#include "common/SettingsEventHandler.h"
#include "common/SettingsSaver.h"
#include "platform/core/Reflection.h"

using namespace engine;

namespace {
// These are positions in the build's scene list, so reordering scenes means updating both arrays.
// No index appears in both.
constexpr std::array kRunnerIndices = {2, 5, 6, 7, 8, 13, 14, 18, 22};
constexpr std::array kAnswerIndices = {3, 9, 15, 19};
}  // namespace

// Index 13 gives Runner, 15 gives Answer, and 4, found in neither list, gives Other.
AudioManager::Music AudioManager::MusicForBuildIndex(int buildIndex) {
  if (std::ranges::find(kRunnerIndices, buildIndex) != kRunnerIndices.end()) return Music::Runner;
  if (std::ranges::find(kAnswerIndices, buildIndex) != kAnswerIndices.end()) return Music::Answer;
  return Music::Other;
}

void AudioManager::Awake() {
  if (!I)
    I = this;
  else if (I.get() != this)
    Object::Destroy(this);
  // The duplicate too sets its source's volume before it goes, as the first one does.
  _levelMusic = GetComponent<AudioSource>();
  if (_levelMusic) _levelMusic->SetVolume(SettingsSaver::SettingEnabled(SettingsSaver::SOUND) ? 1.f : 0.f);
}

void AudioManager::OnEnable() {
  // A duplicate lives until the end of the frame; it must not play a second tune meanwhile.
  if (I.get() != this) return;
  GameEventHandler::onLevelStarted.Subscribe(this, &AudioManager::OnLevelStarted);
  GameEventHandler::onLevelFinished.Subscribe(this, &AudioManager::OnLevelFinished);
  SettingsEventHandler::onSwitchSound.Subscribe(this, &AudioManager::OnSwitchSound);
}

// Mirrors OnEnable, so a disabled manager no longer reacts to levels or the sound switch.
void AudioManager::OnDisable() {
  GameEventHandler::onLevelStarted.Unsubscribe(this, &AudioManager::OnLevelStarted);
  GameEventHandler::onLevelFinished.Unsubscribe(this, &AudioManager::OnLevelFinished);
  SettingsEventHandler::onSwitchSound.Unsubscribe(this, &AudioManager::OnSwitchSound);
}

Ref<AudioClip> AudioManager::ClipFor(Music music) const {
  switch (music) {
    case Music::Runner: return _runnerAudio;
    case Music::Answer: return _answerAudio;
    case Music::Other: return _otherAudio;
  }
  // Reached only by a value outside the enumerators.
  return _otherAudio;
}

void AudioManager::OnLevelStarted() {
  if (!_levelMusic) return;
  _levelMusic->SetClip(ClipFor(MusicForBuildIndex(SceneManager::GetActiveScene().buildIndex())));
  // Playback starts even at volume 0, so sound switched on mid-level is heard at once.
  _levelMusic->Play();
}

void AudioManager::OnLevelFinished() {
  if (_levelMusic) _levelMusic->Stop();
}

void AudioManager::OnSwitchSound(bool enabled) {
  if (_levelMusic) _levelMusic->SetVolume(enabled ? 1.f : 0.f);
}

ENGINE_COMPONENT(AudioManager) {
  Field("_runnerAudio", &AudioManager::_runnerAudio);
  Field("_answerAudio", &AudioManager::_answerAudio);
  Field("_otherAudio", &AudioManager::_otherAudio);
}
