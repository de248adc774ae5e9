/*
 * Keeps playback as clock arithmetic: a start time for the main clip and a list of end times for
 * one-shots, both compared with game time when asked. Nothing ticks per frame, so a clip that has
 * run out leaves playing_ set. Play and PlayOneShot also log each accepted play with its volume
 * and mute state.
 */
#include "platform/render/AudioSource.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"

namespace engine {

// Setting the same clip again returns early, so it does not interrupt playback. One-shots continue
// through a change.
void AudioSource::SetClip(Ref<AudioClip> c) {
  if (c == _clip) return;
  _clip = c;
  playing_ = false;
  paused_ = false;
}

void AudioSource::SetVolume(float v) { _volume = Mathf::Clamp01(v); }

void AudioSource::Play() {
  if (!_clip) return;
  playing_ = true;
  paused_ = false;
  startTime_ = Time::timeAsDouble();
  plays_.push_back({_clip, _volume, startTime_, false, _mute});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  oneShotEnds_.clear();
}

void AudioSource::Pause() {
  if (!ClipPlaying() || paused_) return;
  paused_ = true;
  pausedAt_ = Time::timeAsDouble();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Started at 10, paused at 12 and resumed at 15, the start moves to 13, so the clip is still 2
  // seconds in.
  startTime_ += Time::timeAsDouble() - pausedAt_;  // the paused span does not count
}

void AudioSource::PlayOneShot(Ref<AudioClip> shot, float volumeScale) {
  if (!shot) return;
  const double now = Time::timeAsDouble();
  // Ended one-shots are dropped here, which keeps the list from growing with every shot.
  std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
  oneShotEnds_.push_back(now + shot->length());
  plays_.push_back({shot, _volume * volumeScale, now, true, _mute});
}

bool AudioSource::ClipPlaying() const {
  if (!playing_ || !_clip) return false;
  // A paused clip still counts as playing here, so time() can report its frozen position;
  // isPlaying() tests the pause first.
  if (paused_ || _loop) return true;
  return Time::timeAsDouble() - startTime_ < _clip->length();
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (ClipPlaying()) return true;
  const double now = Time::timeAsDouble();
  return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return now < end; });
}

float AudioSource::time() const {
  if (!ClipPlaying()) return 0.f;
  const double at = (paused_ ? pausedAt_ : Time::timeAsDouble()) - startTime_;
  const double length = _clip->length();
  // A looping 2-second clip 5 seconds after its start reads 1. The length test avoids fmod by
  // zero, which gives NaN.
  return static_cast<float>(_loop && length > 0 ? std::fmod(at, length) : at);
}

void AudioSource::OnEnable() {
  if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

ENGINE_COMPONENT(AudioSource) {
  Field("_clip", &AudioSource::_clip);
  Field("_volume", &AudioSource::_volume);
  Field("_loop", &AudioSource::_loop);
  Field("_mute", &AudioSource::_mute);
  Field("_playOnAwake", &AudioSource::_playOnAwake);
  Method("Play", &AudioSource::Play);
  Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
