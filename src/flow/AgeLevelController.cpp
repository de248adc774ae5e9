/*
 * Runs the screen between levels, where the age counts up and the icon strip slides to the next
 * stage. Start chooses by the player's level between a bonus offer, a second offer of a declined
 * bonus, and the age animation at once. ShowAgeLevelMenu fills in the texts and has BuildSequence
 * chain the animation, whose last callback shows the next button or the next-round popup.
 * HideWindow and ShowWindow pause and resume that sequence around the shop, sharing the remembered
 * camera pose and button state.
 */
#include "flow/AgeLevelController.h"

#include <algorithm>

#include "common/ActivityManager.h"
#include "common/IInterstitialAds.h"
#include "common/PlayerSaver.h"
#include "common/SceneNames.h"
#include "flow/DOTweenEx.h"
#include "flow/LevelSequence.h"
#include "platform/content/ContentRules.h"
#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

using namespace engine;

namespace {
// Index of `level` in `list`, or -1.
int IndexOf(const std::vector<int>& list, int level) {
  // A level listed twice gives its first position.
  auto it = std::find(list.begin(), list.end(), level);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Activate(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// One step of a sequence: the tweens run together, and the step lasts `seconds` even without any.
void AppendTogether(tween::Sequence& seq, const std::vector<tween::Tween>& tweens, float seconds) {
  // The empty case still takes its time, so a scene without these widgets keeps the rhythm of the
  // later steps.
  if (tweens.empty()) {
    seq.AppendInterval(seconds);
    return;
  }
  // Append starts the step after everything before it; Join then starts the remaining tweens
  // together with that first one.
  seq.Append(tweens.front());
  for (std::size_t i = 1; i < tweens.size(); ++i) seq.Join(tweens[i]);
}
}  // namespace

void AgeLevelController::Start() {
  if (_familyBtn) _familyBtn->onClick.AddListener(this, [] { SceneManager::LoadScene(SceneNames::FAMILY_INDEX); });
  // Remembered here too: the shop may be opened before the age animation (in the second bonus offer).
  if (Camera* camera = Camera::main()) {
    _camera = &camera->transform();
    _cameraPosition = _camera->position();
    _cameraEuler = _camera->eulerAngles();
  }
  // Sets _playerLevel, which ShowAgeLevelMenu reads later, so it must come before any path that
  // leads there.
  InitLevelSettings();
  DeactivateLevelUI();
  // Subscribed before Show below, so that hiding the offer leads on to the age animation.
  if (_premiumPanel) _premiumPanel->onHideWindow.Subscribe(this, &AgeLevelController::ShowAgeLevelMenu);

  const int level = ActivityManager::GetPlayerLevel();
  // The level lists run parallel to the panel's bonus list: with _premiumLevels {5, 9}, level 9
  // has index 1 and means PremiumLevels()[1]. A missing panel or an index past its list gives an
  // empty name, which both branches below treat as no offer.
  const auto bonusName = [this](int i) -> std::string {
    if (!_premiumPanel || i >= static_cast<int>(_premiumPanel->PremiumLevels().size())) return {};
    return _premiumPanel->PremiumLevels()[static_cast<std::size_t>(i)].LevelName;
  };
  // A level found in the first list never reaches the second one, even if its bonus was already
  // accepted; it then goes straight to the age animation.
  if (const int i = IndexOf(_premiumLevels, level); i >= 0) {
    const std::string name = bonusName(i);
    // Any stored answer but "accepted" brings the offer, so a declined bonus is offered again if
    // this level is replayed.
    if (!name.empty() && PlayerPrefs::GetInt(name, 0) != PremiumPanel::kAccepted) {
      _premiumPanel->SetIndex(i);
      _premiumPanel->Show();
      return;  // the age animation starts when the offer hides
    }
  } else if (const int j = IndexOf(_premiumLevelsSkipped, level); j >= 0) {
    if (const std::string name = bonusName(j);
        !name.empty() && PlayerPrefs::GetInt(name, 0) == PremiumPanel::kDeclined) {
      OfferBonusAgain(j);
      return;
    }
  }
  ShowAgeLevelMenu();
}

// ShowAgeLevelMenu drops the same subscription when it runs; this covers a screen left before
// that, for instance from the second bonus offer.
void AgeLevelController::OnDestroy() {
  if (_premiumPanel) _premiumPanel->onHideWindow.Unsubscribe(this, &AgeLevelController::ShowAgeLevelMenu);
}

// Gives null when there are no settings or no such entry, so callers must check. The fault is
// logged once per instance, because ShowIcons asks for an entry per icon and would otherwise
// repeat it.
const ::LevelSettings1* AgeLevelController::Entry(int index) {
  const ::LevelSettings1* entry = AgeLevelSettings ? AgeLevelSettings->At(index) : nullptr;
  if (!entry && AgeLevelSettings && !_reportedShortSettings) {
    _reportedShortSettings = true;
    Debug::LogError(ContentFault());
  }
  return entry;
}

// An empty text means no fault. Entry logs the result at run time and the AgeIconStrip content
// rule reports the same text, so both describe the problem alike.
std::string AgeLevelController::ContentFault() const {
  if (!AgeLevelSettings) return {};
  const int have = static_cast<int>(AgeLevelSettings->LevelSettings.size());
  const int icons = static_cast<int>(_levelIcons.size());
  const int need = ::AgeLevelSettings::EntriesNeeded(icons);
  if (have >= need) return {};
  // Settings without a path are identified by their asset name instead.
  const std::string file = AgeLevelSettings->path().empty() ? AgeLevelSettings->name()
                                                            : "assets/" + AgeLevelSettings->path() + ".json";
  return Str("AgeLevelController '", name(), "': its settings ", file, " hold ", have,
             " LevelSettings entries; the strip of ", icons, " icons needs ", need);
}

void AgeLevelController::InitLevelSettings() {
  // The level keeps growing over the rounds, while _playerLevel is the slot within the round:
  // level 29 becomes 29 % 24 = 5.
  _playerLevel = ActivityManager::GetPlayerLevel() % SceneNames::SLOTS_PER_ROUND;
  // Slots 0 to 3 use the first set of characters, 4 to 11 the second and 12 to 23 the third. Only
  // the chosen set is switched on; the others keep the state the scene gave them.
  const std::size_t set = _playerLevel < 4 ? 0 : _playerLevel < 12 ? 1 : 2;
  if (set < _players.size()) Activate(_players[set], true);
  // Filled in here as well as in ShowAgeLevelMenu, so the strip is right while a bonus offer
  // delays that call.
  ShowIcons();
}

void AgeLevelController::ShowIcons() {
  const int icons = static_cast<int>(_levelIcons.size());
  // An empty icon place is skipped, and a missing entry leaves the icon's present sprite.
  const auto show = [&](int icon, int entry) {
    const Ref<Image>& image = _levelIcons[static_cast<std::size_t>(icon)];
    if (!image) return;
    if (const ::LevelSettings1* settings = Entry(entry)) image->SetSprite(settings->LevelIcon);
  };
  if (_playerLevel != 0) {
    // Place 0 shows the stage before, place 1 the current one and the rest those to come: slot 5
    // with four icons shows entries 4 to 7. At slot 23 the same strip asks for entries 22 to 25,
    // which is why the settings need more entries than a round has slots.
    for (int k = 0; k < icons; ++k) show(k, _playerLevel - 1 + k);
    return;
  }
  // The first stage has none before it: the strip starts with slot 0's icon in the second place.
  if (icons > 0 && _levelIcons[0])
    if (Transform* parent = _levelIcons[0]->transform().parent()) parent->gameObject().SetActive(false);
  if (_firstPoint) _firstPoint->gameObject().SetActive(false);
  // The shift keeps the current stage in place 1 here too, so the fades of places 1 and 2 in
  // BuildSequence fit every stage.
  for (int k = 0; k + 1 < icons; ++k) show(k + 1, k);
}

void AgeLevelController::DeactivateLevelUI() {
  for (const char* leftover : {"FailedScreen", "FinishItem"})
    if (GameObject* go = GameObject::Find(leftover)) go->SetActive(false);
}

// Takes an index whose bonus name Start has already found, so the list access is in range. No
// sequence is built on this path; the next button appears at once and leads to the bonus level.
void AgeLevelController::OfferBonusAgain(int bonus) {
  const ::PremiumLevel& level = _premiumPanel->PremiumLevels()[static_cast<std::size_t>(bonus)];
  if (_nextLevelImageCanvas) tween::DOFade(*_nextLevelImageCanvas, 1.f, 1.f);
  if (_nextLevelImage) _nextLevelImage->SetSprite(level.Levelicon);
  if (!_nextBtn) return;
  _nextBtn->gameObject().SetActive(true);
  // The listener keeps its own copy of the name and does not depend on the panel's list when the
  // click comes.
  const std::string name = level.LevelName;
  // Start returns after this call without running ShowAgeLevelMenu, so the button does not get
  // LoadNextLevel as a second action there.
  _nextBtn->onClick.AddListener(this, [name] { PremiumPanel::LoadBonusLevel(name); });
}

void AgeLevelController::ShowAgeLevelMenu() {
  // Without this, a later hiding of the panel would run the method again, adding a second click
  // listener and building a second sequence.
  if (_premiumPanel) _premiumPanel->onHideWindow.Unsubscribe(this, &AgeLevelController::ShowAgeLevelMenu);
  if (IInterstitialAds* ads = IInterstitialAds::Current()) ads->InitializeBannerAds();
  if (_nextBtn) _nextBtn->onClick.AddListener(this, &AgeLevelController::LoadNextLevel);
  if (Camera* camera = Camera::main()) {
    _camera = &camera->transform();
    // ShowWindow brings the camera back to this pose after the shop.
    _cameraPosition = _camera->position();
    _cameraEuler = _camera->eulerAngles();
  }
  const int level = ActivityManager::GetPlayerLevel();
  // Compares the full level, not the slot in _playerLevel, so the popup belongs to one level and
  // does not return every round.
  if (level == kRateUsLevel) Activate(_rateUsPopup, true);

  const ::LevelSettings1* settings = Entry(_playerLevel);
  // A missing entry, or any text other than MONTHS, gives years.
  if (_monthOrYearTxt)
    _monthOrYearTxt->SetText(
        LocalizationManager::GetTranslation(settings && settings->YearTxt == MONTHS ? MONTHS : YEARS));
  if (_name) _name->SetText(PlayerSaver::GetStringProperty(PlayerSaver::NAME));
  ShowIcons();
  if (_ageCount && settings) _ageCount->SetText(std::to_string(settings->LevelStartAge));
  // The translation terms count from 1: slot 5 looks up the term ending in 6.
  if (_nextLevelTxt)
    _nextLevelTxt->SetText(LocalizationManager::GetTranslation(NEXT_LEVEL_TERM + std::to_string(_playerLevel + 1)));
  if (settings) BuildSequence(*settings);
}

// The list may hold animators of all the character sets; inactive ones are passed over, as are
// those without the named parameter.
void AgeLevelController::FireTrigger(const char* trigger) {
  for (const Ref<Animator>& ac : _playerAC)
    if (ac && ac->gameObject().activeInHierarchy() && ac->HasParameter(trigger)) ac->SetTrigger(trigger);
}

void AgeLevelController::BuildSequence(const ::LevelSettings1& settings) {
  // Despite its name this is a duration in seconds: a larger value makes the screen slower.
  const float t = _animationSpeed;
  Ref<AgeLevelController> self = this;
  // Makes a callback that records the last finished step in step_. It tests `self` first, because
  // the component may be gone when the callback runs.
  const auto mark = [self](int step) {
    return [self, step] {
      if (self) self->step_ = step;
    };
  };
  std::vector<Text*> ageTexts;
  for (const Ref<Text>* text : {&_ageCount, &_monthOrYearTxt, &_name})
    if (*text) ageTexts.push_back(text->get());

  tween::Sequence seq = tween::Sequence::Create();
  seq.SetTarget(this);
  // 1. A moment to look.
  seq.AppendInterval(1.f).AppendCallback(mark(1));
  // 2. The age appears and counts up over the stage.
  std::vector<tween::Tween> step;
  // The `step` list is reused and emptied before each later group; a tween left in it would be
  // added to the sequence twice.
  for (Text* text : ageTexts) step.push_back(tween::DOFade(*text, 1.f, t));
  // The count takes as long as the fade, so the final age is reached just as the text is fully
  // visible.
  if (_ageCount) step.push_back(DOTweenEx::DOTextInt(*_ageCount, settings.LevelStartAge, settings.LevelEndAge, t));
  AppendTogether(seq, step, t);
  seq.AppendCallback(mark(2));
  // 3. The count is done: sparkle and cheer.
  Ref<ParticleSystem> effect = _ageEndedEffect;
  seq.AppendCallback([self, effect] {
    if (effect) effect->Play();
    if (self) self->FireTrigger("Happy");
  });
  seq.AppendCallback(mark(3));
  // 4. The age goes.
  step.clear();
  for (Text* text : ageTexts) step.push_back(tween::DOFade(*text, 0.f, t));
  AppendTogether(seq, step, t);
  seq.AppendCallback(mark(4));
  // 5. The character thinks of what comes next.
  seq.AppendCallback([self] {
    if (self) self->FireTrigger("Think");
  });
  seq.AppendCallback(mark(5));
  // 6. The next stage's title.
  step.clear();
  if (_nextLevelTextCanvas) step.push_back(tween::DOFade(*_nextLevelTextCanvas, 1.f, t));
  AppendTogether(seq, step, t);
  seq.AppendCallback(mark(6));
  // 7.
  seq.AppendInterval(1.f).AppendCallback(mark(7));
  // 8. The strip slides on to the next stage.
  step.clear();
  if (_iconsRoot) step.push_back(tween::DOAnchorPosX(*_iconsRoot, kStripX, t));
  if (_thirdPoint) step.push_back(tween::DOFade(*_thirdPoint, 1.f, t));
  if (_fourthIcon) step.push_back(tween::DOFade(*_fourthIcon, 0.3f, t));
  // Place 1 held the current stage and dims as it becomes the past one; place 2, the next stage,
  // turns fully opaque.
  if (_levelIcons.size() > 1 && _levelIcons[1]) step.push_back(tween::DOFade(*_levelIcons[1], 0.3f, t));
  if (_levelIcons.size() > 2 && _levelIcons[2]) step.push_back(tween::DOFade(*_levelIcons[2], 1.f, t));
  AppendTogether(seq, step, t);
  seq.AppendCallback(mark(8));
  // 9.
  seq.AppendInterval(2.f).AppendCallback(mark(9));
  // 10. On to the next level, or at the round's end the next-round popup first.
  const int level = ActivityManager::GetPlayerLevel();
  // The level is captured when the sequence is built, so the test below does not depend on later
  // changes to the stored level.
  seq.AppendCallback([self, level] {
    if (!self) return;
    // Level 22 gives 23 % 24 = 23 and shows the button; levels 23 and 47 give 0 and show the
    // popup.
    if ((level + 1) % SceneNames::SLOTS_PER_ROUND != 0) {
      if (self->_nextBtn) self->_nextBtn->gameObject().SetActive(true);
    } else {
      Activate(self->_nextRoundPlayPopup, true);
    }
    self->step_ = 10;
  });
  // Kept so that HideWindow can pause it and ShowWindow can resume it.
  sequence_ = seq;
}

void AgeLevelController::LoadNextLevel() { LevelSequence::AdvanceToNextLevel(); }

void AgeLevelController::HideWindow() {
  // In the second bonus offer there is no animation to pause.
  if (sequence_.IsActive()) sequence_.Pause();
  // Recorded only on the first call: a repeated HideWindow would find the button already hidden
  // and lose the state to restore.
  if (!_shopOpen) _nextBtnBeforeShop = _nextBtn && _nextBtn->gameObject().activeSelf();
  _shopOpen = true;
  if (_nextBtn) _nextBtn->gameObject().SetActive(false);
  const float t = _animationSpeed;
  if (_iconsRoot) tween::DOAnchorPosY(*_iconsRoot, 500.f, t);
  if (_nextLevelTextCanvas) tween::DOFade(*_nextLevelTextCanvas, 0.f, t);
  for (const Ref<Text>* text : {&_ageCount, &_monthOrYearTxt, &_name})
    if (*text) tween::DOFade(**text, 0.f, t);
  if (_backGroundImg) tween::DOAnchorPosY(*_backGroundImg, 500.f, t);
  // Without a shop point the camera stays where it is and only the interface moves away.
  if (_camera && _cameraShopPoint) {
    tween::DOMove(*_camera, _cameraShopPoint->position(), t);
    tween::DORotateQuaternion(*_camera, _cameraShopPoint->rotation(), t);
  }
  if (_shopBtnRect) tween::DOAnchorPosX(*_shopBtnRect, 1000.f, t / 2.f);
}

void AgeLevelController::ShowWindow() {
  if (sequence_.IsActive()) sequence_.Play();
  // The next button comes back only if it was there: the animation may not have shown it yet, and at
  // a round's end the popup stands in its place.
  if (_nextBtn && _shopOpen) _nextBtn->gameObject().SetActive(_nextBtnBeforeShop);
  // Cleared only after the button check above, which needs it; a ShowWindow with no HideWindow
  // before it therefore leaves the button alone.
  _shopOpen = false;
  const float t = _animationSpeed;
  // Unlike the camera, the strip, the background and the shop button return to fixed positions
  // (-200, -350 and 0), so a change to their layout in the scene must be repeated here.
  if (_iconsRoot) tween::DOAnchorPosY(*_iconsRoot, -200.f, t);
  if (_nextLevelTextCanvas) tween::DOFade(*_nextLevelTextCanvas, 1.f, t);
  if (_backGroundImg) tween::DOAnchorPosY(*_backGroundImg, -350.f, t);
  if (_camera) {
    tween::DOMove(*_camera, _cameraPosition, t);
    tween::DORotate(*_camera, _cameraEuler, t);
  }
  if (_shopBtnRect) tween::DOAnchorPosX(*_shopBtnRect, 0.f, t / 2.f);
}

// Applies ContentFault to the controllers found under `roots`, so a settings list that is too
// short can be reported without playing the screen.
ENGINE_CONTENT_RULE(AgeIconStrip) {
  return engine::content::ForEachComponent<AgeLevelController>(
      roots, [](const AgeLevelController& c) { return c.ContentFault(); });
}

// The quoted names are separate from the C++ identifiers, so renaming a member does not rename its
// entry.
ENGINE_COMPONENT(AgeLevelController) {
  Field("_premiumLevels", &AgeLevelController::_premiumLevels);
  Field("_premiumLevelsSkipped", &AgeLevelController::_premiumLevelsSkipped);
  Field("AgeLevelSettings", &AgeLevelController::AgeLevelSettings);
  Field("_monthOrYearTxt", &AgeLevelController::_monthOrYearTxt);
  Field("_ageCount", &AgeLevelController::_ageCount).Min(0);
  Field("_name", &AgeLevelController::_name);
  Field("_nextLevelTxt", &AgeLevelController::_nextLevelTxt);
  Field("_iconsRoot", &AgeLevelController::_iconsRoot);
  Field("_levelIcons", &AgeLevelController::_levelIcons);
  Field("_firstPoint", &AgeLevelController::_firstPoint);
  Field("_thirdPoint", &AgeLevelController::_thirdPoint);
  Field("_fourthIcon", &AgeLevelController::_fourthIcon);
  Field("_nextLevelTextCanvas", &AgeLevelController::_nextLevelTextCanvas);
  Field("_nextLevelImageCanvas", &AgeLevelController::_nextLevelImageCanvas);
  Field("_nextLevelImage", &AgeLevelController::_nextLevelImage);
  Field("_players", &AgeLevelController::_players);
  Field("_playerAC", &AgeLevelController::_playerAC);
  Field("_animationSpeed", &AgeLevelController::_animationSpeed);
  Field("_ageEndedEffect", &AgeLevelController::_ageEndedEffect);
  Field("_shopBtnRect", &AgeLevelController::_shopBtnRect);
  Field("_backGroundImg", &AgeLevelController::_backGroundImg);
  Field("_cameraShopPoint", &AgeLevelController::_cameraShopPoint);
  Field("_rateUsPopup", &AgeLevelController::_rateUsPopup);
  Field("_nextRoundPlayPopup", &AgeLevelController::_nextRoundPlayPopup);
  Field("_nextBtn", &AgeLevelController::_nextBtn);
  Field("_familyBtn", &AgeLevelController::_familyBtn);
  Field("_premiumPanel", &AgeLevelController::_premiumPanel);
  Method("InitLevelSettings", &AgeLevelController::InitLevelSettings);
  Method("DeactivateLevelUI", &AgeLevelController::DeactivateLevelUI);
  Method("ShowAgeLevelMenu", &AgeLevelController::ShowAgeLevelMenu);
  Method("LoadNextLevel", &AgeLevelController::LoadNextLevel);
  Method("HideWindow", &AgeLevelController::HideWindow);
  Method("ShowWindow", &AgeLevelController::ShowWindow);
}
