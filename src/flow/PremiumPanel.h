#pragma once
// PremiumPanel: the bonus-level offer of the age screen. Play now offers a rewarded ad whose reward
// starts the bonus level; skip declines it (it is offered once more a level or two later). Hiding the
// window starts the age animation.
#include <string>
#include <vector>

#include "flow/IWindow.h"
#include "platform/core/Core.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

struct PremiumLevel {
  std::string LevelName;  // the bonus scene, also its preference key
  engine::Ref<engine::Sprite> LevelPreview;
  engine::Ref<engine::Sprite> Levelicon;
};

class PremiumPanel : public engine::Component, public IWindow {
 public:
  static inline const std::string PLACEMENT_PREFIX = "bonus_level_";
  // What is stored under a bonus scene's name.
  static constexpr int kAccepted = 1;
  static constexpr int kDeclined = -1;
  static constexpr float kSkipDelay = 2.f;
  static constexpr float kFadeSeconds = 0.5f;

  // Configuration (scene data).
  engine::Ref<engine::Button> _playNowBtn;
  engine::Ref<engine::Button> _skipPremiumBtn;
  engine::Ref<engine::Image> _premiumImg;
  std::vector<::PremiumLevel> _premiumLevels;

  std::function<void()> onLoadBonusLevel;
  engine::Event<> onHideWindow;

  PremiumPanel() = default;
  // A copy has the configuration, not the listeners of the original's event.
  PremiumPanel(const PremiumPanel& other);

  int Index() const { return _index; }
  void SetIndex(int index) { _index = index; }
  const std::vector<::PremiumLevel>& PremiumLevels() const { return _premiumLevels; }

  // Shows the offer of bonus level Index().
  void Show() override;
  void Hide() override;

  // Stores the acceptance and loads the bonus scene (the running tweens stop first: they belong to
  // the age screen that is going away).
  static void LoadBonusLevel(const std::string& levelName);

 private:
  void OnPlayNow();
  void OnSkip();
  const ::PremiumLevel* Current() const;

  int _index = 0;
};
