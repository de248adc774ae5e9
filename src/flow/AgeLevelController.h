#pragma once
// AgeLevelController: the age-increase screen between two levels. It counts the character's age over
// the finished stage, lets the character cheer and think, slides the strip of stage icons on, and
// shows the next button (or, after the last slot of a round, the next-round popup). Around it: the
// bonus-level offer on fixed levels and its second offer, the rate-us popup at level 5, the shop
// (which pauses the animation) and the family button.
#include <array>
#include <vector>

#include "flow/AgeLevelSettings.h"
#include "flow/PremiumPanel.h"
#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class AgeLevelController : public engine::Component {
 public:
  static inline const std::string MONTHS = "months";
  static inline const std::string YEARS = "years";
  static inline const std::string NEXT_LEVEL_TERM = "next_level_text_";
  static constexpr int kRateUsLevel = 5;
  static constexpr float kStripX = -380.f;

  // Configuration (scene data).
  std::vector<int> _premiumLevels{4, 8, 10, 15, 19};
  std::vector<int> _premiumLevelsSkipped{6, 9, 11, 17, 20};
  engine::Ref<::AgeLevelSettings> AgeLevelSettings;
  engine::Ref<engine::Text> _monthOrYearTxt;
  engine::Ref<engine::Text> _ageCount;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Text> _nextLevelTxt;
  engine::Ref<engine::RectTransform> _iconsRoot;
  std::vector<engine::Ref<engine::Image>> _levelIcons;
  engine::Ref<engine::Image> _firstPoint;
  engine::Ref<engine::Image> _thirdPoint;
  engine::Ref<engine::Image> _fourthIcon;
  engine::Ref<engine::CanvasGroup> _nextLevelTextCanvas;
  engine::Ref<engine::CanvasGroup> _nextLevelImageCanvas;
  engine::Ref<engine::Image> _nextLevelImage;
  std::vector<engine::Ref<engine::GameObject>> _players;  // the character sets of the three age groups
  std::vector<engine::Ref<engine::Animator>> _playerAC;
  float _animationSpeed = 1.f;
  engine::Ref<engine::ParticleSystem> _ageEndedEffect;
  engine::Ref<engine::RectTransform> _shopBtnRect;
  engine::Ref<engine::RectTransform> _backGroundImg;
  engine::Ref<engine::Transform> _cameraShopPoint;
  engine::Ref<engine::GameObject> _rateUsPopup;
  engine::Ref<engine::GameObject> _nextRoundPlayPopup;
  engine::Ref<engine::Button> _nextBtn;
  engine::Ref<engine::Button> _familyBtn;
  engine::Ref<PremiumPanel> _premiumPanel;

  void Start() override;
  void OnDestroy() override;

  void InitLevelSettings();
  void DeactivateLevelUI();
  void ShowAgeLevelMenu();
  void LoadNextLevel();
  // The shop opens: the animation pauses and the screen makes room; the camera turns to the shop.
  void HideWindow();
  // The shop closes: everything comes back as it was, and the animation goes on.
  void ShowWindow();

  int playerLevel() const { return _playerLevel; }
  engine::tween::Sequence sequence() const { return sequence_; }
  // The step of the age animation reached so far (0 before it starts, 10 once the last step ran).
  int animationStep() const { return step_; }

  // Faults of the scene data that the screen would trip over (the settings asset too short for the
  // icon strip); empty when none.
  std::string ContentFault() const;

 private:
  void ShowIcons();
  void OfferBonusAgain(int bonus);
  void BuildSequence(const ::LevelSettings1& settings);
  void FireTrigger(const char* trigger);
  const ::LevelSettings1* Entry(int index);

  int _playerLevel = 0;
  engine::Vector3 _cameraPosition{};
  engine::Vector3 _cameraEuler{};
  engine::Ref<engine::Transform> _camera;
  engine::tween::Sequence sequence_;
  int step_ = 0;
  bool _shopOpen = false;
  bool _nextBtnBeforeShop = false;
  bool _reportedShortSettings = false;
};
