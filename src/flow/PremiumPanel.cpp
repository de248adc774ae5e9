/*
 * Runs the offer of one bonus level. Show() reads the entry at the current index, fades the window
 * in and wires both buttons; either button ends in Hide(), which raises onHideWindow. The player's
 * answer is kept in PlayerPrefs under the bonus scene's own name: 1 once the reward loads the
 * scene, -1 on a skip. SetIndex() has to come before Show(), which takes the picture and the
 * reward from that entry.
 */
#include "flow/PremiumPanel.h"

#include "common/IRewardedAds.h"
#include "flow/WindowButtons.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

// The index starts again at 0 and onLoadBonusLevel stays empty, so a copy needs its own SetIndex()
// and Show().
PremiumPanel::PremiumPanel(const PremiumPanel& other)
    : Component(other),
      _playNowBtn(other._playNowBtn),
      _skipPremiumBtn(other._skipPremiumBtn),
      _premiumImg(other._premiumImg),
      _premiumLevels(other._premiumLevels) {}

// Null for an index outside the list, and so for any index while the list is empty. With three
// levels, 2 is the last valid index.
const ::PremiumLevel* PremiumPanel::Current() const {
  if (_index < 0 || _index >= static_cast<int>(_premiumLevels.size())) return nullptr;
  return &_premiumLevels[static_cast<std::size_t>(_index)];
}

void PremiumPanel::LoadBonusLevel(const std::string& levelName) {
  PlayerPrefs::SetInt(levelName, kAccepted);
  tween::KillAll();
  SceneManager::LoadScene(levelName);
}

void PremiumPanel::Show() {
  gameObject().SetActive(true);
  WindowButtons::SetAlpha(_playNowBtn, 0.f);
  WindowButtons::SetAlpha(_skipPremiumBtn, 0.f);
  const ::PremiumLevel* level = Current();
  tween::Sequence seq = tween::Sequence::Create();
  seq.SetTarget(this);
  if (_premiumImg) {
    _premiumImg->transform().SetLocalScale({0, 0, 0});
    if (level) _premiumImg->SetSprite(level->LevelPreview);
    seq.Append(tween::DOScale(_premiumImg->transform(), 1.f, kFadeSeconds));
  }
  WindowButtons::AppendFadeIn(seq, _playNowBtn, kFadeSeconds);
  seq.AppendInterval(kSkipDelay);
  WindowButtons::AppendFadeIn(seq, _skipPremiumBtn, kFadeSeconds);

  // The reward holds its own copy of the name and calls a static method, so it still works when
  // the panel is gone or its index has changed.
  const std::string name = level ? level->LevelName : std::string();
  onLoadBonusLevel = [name] {
    if (!name.empty()) LoadBonusLevel(name);
  };
  WindowButtons::ListenOnce(_playNowBtn, this, &PremiumPanel::OnPlayNow);
  WindowButtons::ListenOnce(_skipPremiumBtn, this, &PremiumPanel::OnSkip);
}

void PremiumPanel::Hide() {
  if (_playNowBtn) _playNowBtn->onClick.RemoveListener(this, &PremiumPanel::OnPlayNow);
  if (_skipPremiumBtn) _skipPremiumBtn->onClick.RemoveListener(this, &PremiumPanel::OnSkip);
  gameObject().SetActive(false);
  onHideWindow.Raise();
}

void PremiumPanel::OnPlayNow() {
  const ::PremiumLevel* level = Current();
  if (level)
    if (IRewardedAds* ads = IRewardedAds::Current())
      ads->ShowRewardVideo(PLACEMENT_PREFIX + level->LevelName, onLoadBonusLevel);
  // The window closes without waiting for the reward. Without a reward nothing is stored for the
  // level.
  Hide();
}

void PremiumPanel::OnSkip() {
  // Stored before Hide(), so that listeners of onHideWindow already find the refusal.
  if (const ::PremiumLevel* level = Current()) PlayerPrefs::SetInt(level->LevelName, kDeclined);
  Hide();
}

ENGINE_RECORD(PremiumLevel) {
  Field("LevelName", &PremiumLevel::LevelName);
  Field("LevelPreview", &PremiumLevel::LevelPreview);
  Field("Levelicon", &PremiumLevel::Levelicon);
}

ENGINE_COMPONENT(PremiumPanel) {
  Field("_playNowBtn", &PremiumPanel::_playNowBtn);
  Field("_skipPremiumBtn", &PremiumPanel::_skipPremiumBtn);
  Field("_premiumImg", &PremiumPanel::_premiumImg);
  Field("_premiumLevels", &PremiumPanel::_premiumLevels);
  Method("Show", &PremiumPanel::Show);
  Method("Hide", &PremiumPanel::Hide);
}
