#pragma once
// ShopManager: the wardrobe shop screen of the age screen. It slides in and out, unlocks the first
// locked item for 250 coins, and pays 200 coins for a rewarded ad watched to the end while it is open.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/IMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "wardrobe/ShopItem.h"

class ShopManager : public engine::Component {
 public:
  static inline const std::string REWARDED_PLACEMENT = "main_menu";
  static inline const std::string SETTINGS_BUTTON = "SettingsBtn";
  static constexpr int kUnlockPrice = 250;
  static constexpr int kRewardCoins = 200;

  // Configuration (scene data).
  std::vector<engine::Ref<ShopItem>> _shopItems;
  engine::Ref<engine::RectTransform> _backBtn;
  engine::Ref<engine::RectTransform> _itemsRoot;
  engine::Ref<engine::RectTransform> _randomUnlockBtnRect;
  engine::Ref<engine::RectTransform> _rewardedBtnRect;
  engine::Ref<engine::SpriteRenderer> _backGround;
  engine::Ref<engine::SpriteRenderer> _podium;
  std::vector<engine::Ref<engine::Button>> _nextBtns;
  std::vector<engine::Ref<engine::GameObject>> _shopPanels;
  float _animationTime = 0.5f;

  bool isOpen() const { return _open; }
  bool rewardedWatch() const { return _rewardedWatch; }

  // Opening an open shop or closing a closed one does nothing: each button is wired once.
  void Open();
  void Close();
  // Spends 250 coins on the first locked item in shop order; nothing without the coins or with
  // nothing left to unlock.
  void UnlockNewItem();

  void Start() override;
  void OnDisable() override;

 private:
  void FlipPages();
  void ShowRewarded();
  void OnRewardReceived(const std::string& adUnit, const engine::AdReward& reward, const engine::AdInfo& info);
  void OnAdHidden(const std::string& adUnit, const engine::AdInfo& info);
  void ListenToAds(bool listen);
  // With a canvas group on the shop, its controls take taps only while the shop is open.
  void LetTaps(bool open);
  engine::Button* ButtonOf(const engine::Ref<engine::RectTransform>& rect) const;

  bool _rewardedWatch = false;
  bool _open = false;
  bool _listening = false;
  engine::Ref<engine::GameObject> _backBtnObj;  // the settings button, hidden while the shop is open
};

// CameraShop: remembers the main camera; the camera moves of the shop are the age screen's.
class CameraShop : public engine::Component {
 public:
  // Configuration (scene data).
  engine::Ref<engine::Transform> _cameraShopPosition;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnShopOpen(bool) {}
  engine::Ref<engine::Transform> _camera;
};
