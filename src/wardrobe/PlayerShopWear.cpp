/*
 * Keeps a character model's accessory objects in step with the saved shop item. OnEnable reads the
 * saved number, shows that accessory and hides the base hair under a hat; while the component is
 * enabled, OnSelectItem saves each valid new choice and redraws the whole set. OnEnable leaves the
 * other accessories as the scene has them, whereas OnSelectItem switches them off. Both rely on
 * Accessory and IsHat, so a new item needs a case in the first and, if it covers the hair, a place
 * in the second.
 */
#include "wardrobe/PlayerShopWear.h"

#include "common/ShopActivity.h"
#include "common/ShopEventHandler.h"
#include "platform/core/Reflection.h"

namespace {
void Show(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

bool PlayerShopWear::IsHat(::ItemType item) {
  return item == ItemType::CapHelicopter || item == ItemType::HatCowboy || item == ItemType::FocusHat;
}

engine::GameObject* PlayerShopWear::Accessory(::ItemType item) const {
  switch (item) {
    case ItemType::CapHelicopter: return _helicopterCap.get();
    case ItemType::HatCowboy: return _hatCowboy.get();
    case ItemType::StarGlasses: return _starGlasses.get();
    case ItemType::CatEars: return _catEars.get();
    case ItemType::Crown: return _crown.get();
    case ItemType::FocusHat: return _focusHat.get();
    case ItemType::HeartGlass: return _heartGlass.get();
    case ItemType::DevilHat: return _devilHat.get();
    case ItemType::Ring: return _ring.get();
    case ItemType::Empty: break;
  }
  return nullptr;
}

// Looks only at the direct children of the model's first child, and only at active ones, so hair
// that is switched off is passed over. The loop has no early exit: of two active matches the later
// one wins, and with no match _emptyItem keeps the value it had.
void PlayerShopWear::FindBaseHair() {
  if (transform().childCount() == 0) return;
  const engine::Transform* model = transform().GetChild(0);
  for (int i = 0; i < model->childCount(); ++i) {
    engine::GameObject& child = model->GetChild(i)->gameObject();
    if (child.activeSelf() && child.name().find("Hair") != std::string::npos) _emptyItem = &child;
  }
}

void PlayerShopWear::OnEnable() {
  ShopEventHandler::onSelectItem.Subscribe(this, &PlayerShopWear::OnSelectItem);
  ShopEventHandler::onOpenNewItem.Subscribe(this, &PlayerShopWear::OnOpenNewItem);
  // The search has to come before the calls that show or hide the hair, because it accepts active
  // objects only.
  if (_needToSetBaseHair) FindBaseHair();

  const int saved = ShopActivity::GetActiveWear();
  // A number outside the range gets no further than this warning: IsHat is false for it and
  // Accessory returns null, so the Show calls below change nothing.
  if (saved < static_cast<int>(ItemType::Empty) || saved > kLastShopItem)
    engine::Debug::LogWarning("PlayerShopWear on '" + gameObject().name() + "': \"wear_on\" holds " +
                              std::to_string(saved) + ", which is no accessory; the scene's look stays");
  const auto worn = static_cast<::ItemType>(saved);
  // Whether the hair is covered follows the saved accessory each time the model comes on the stage.
  _hasHat = IsHat(worn);
  if (worn == ItemType::Empty) Show(_emptyItem.get(), true);
  Show(Accessory(worn), true);
  if (_hasHat) Show(_emptyItem.get(), false);
}

void PlayerShopWear::OnDisable() {
  ShopEventHandler::onSelectItem.Unsubscribe(this, &PlayerShopWear::OnSelectItem);
  ShopEventHandler::onOpenNewItem.Unsubscribe(this, &PlayerShopWear::OnOpenNewItem);
}

void PlayerShopWear::OnSelectItem(::ItemType item) {
  const int t = static_cast<int>(item);
  if (t < static_cast<int>(ItemType::Empty) || t > kLastShopItem) return;
  ShopActivity::SaveActiveWear(t);
  Show(_emptyItem.get(), !IsHat(item));
  // Goes over the full range, so the previous accessory need not be remembered. For Empty no
  // accessory matches and all of them go off.
  for (int other = kFirstShopItem; other <= kLastShopItem; ++other)
    Show(Accessory(static_cast<::ItemType>(other)), other == t);
}

void PlayerShopWear::OnOpenNewItem(::ItemType item) {
  engine::Debug::Log("New item from chest");
  ShopEventHandler::RaiseOnSelect(item);
}

ENGINE_COMPONENT(PlayerShopWear) {
  Field("_emptyItem", &PlayerShopWear::_emptyItem);
  Field("_helicopterCap", &PlayerShopWear::_helicopterCap);
  Field("_hatCowboy", &PlayerShopWear::_hatCowboy);
  Field("_starGlasses", &PlayerShopWear::_starGlasses);
  Field("_catEars", &PlayerShopWear::_catEars);
  Field("_crown", &PlayerShopWear::_crown);
  Field("_focusHat", &PlayerShopWear::_focusHat);
  Field("_heartGlass", &PlayerShopWear::_heartGlass);
  Field("_devilHat", &PlayerShopWear::_devilHat);
  Field("_ring", &PlayerShopWear::_ring);
  Field("_needToSetBaseHair", &PlayerShopWear::_needToSetBaseHair);
}
