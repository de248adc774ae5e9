/*
 * Checks the rules widgets keep for their values: fractions held between 0 and 1, a position
 * shared with the transform, alpha combined over nested groups, and text entry with its events.
 * Values go in through setters or straight into fields, as scene data writes them, and are read
 * back through getters. InputFieldTest joins a field to two child texts and collects its two
 * events in separate lists. The last test looks up types and fields by name in TypeRegistry.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Text.h"

namespace {
using namespace engine;

class WidgetTest : public testsupport::EngineTest {};

TEST_F(WidgetTest, FillAmountAndShineLocationStayWithinZeroAndOne) {
  auto* image = Add<Image>(Make("bar"));
  auto* shine = Add<ShineEffect>(Make("shine"));
  struct Case {
    float written, read;
  };
  // Below the range, on both ends, between them and above.
  for (Case c : {Case{-0.5f, 0.f}, Case{0.f, 0.f}, Case{0.3f, 0.3f}, Case{1.f, 1.f}, Case{1.7f, 1.f}}) {
    image->SetFillAmount(c.written);
    shine->SetLocation(c.written);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.read) << c.written;
    EXPECT_FLOAT_EQ(shine->location(), c.read) << c.written;
  }
  // A direct write goes past the setter, so the getter has to limit the value as well.
  image->_fillAmount = 3.f;  // as scene data might write it
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
  // A step past the end, as a progress bar adding to its fill does, stops at the end.
  image->SetFillAmount(0.95f);
  image->SetFillAmount(image->fillAmount() + 0.1f);
  // The step before stopped at 1, so this gives 0.95. Had 1.05 been kept, the result would be 1.
  image->SetFillAmount(image->fillAmount() - 0.05f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.95f);
}

TEST_F(WidgetTest, TheAnchoredPositionIsTheTransformsLocalXAndY) {
  GameObject* go = Make("knob", nullptr, {10, 20, 5});
  auto* rect = Add<RectTransform>(go);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{10, 20}));
  rect->SetAnchoredPosition({70, -3});
  EXPECT_EQ(go->transform().localPosition(), (Vector3{70, -3, 5})) << "z is kept";
}

TEST_F(WidgetTest, CanvasGroupAlphaMultipliesDownToAGroupThatIgnoresItsParents) {
  GameObject* window = Make("window");
  GameObject* panel = Make("panel", &window->transform());
  GameObject* label = Make("label", &panel->transform());
  Add<CanvasGroup>(window)->SetAlpha(0.5f);
  auto* inner = Add<CanvasGroup>(panel);
  inner->SetAlpha(0.5f);
  // 0.5 of the window times 0.5 of the panel.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*label), 0.25f);
  inner->_ignoreParentGroups = true;
  // The walk up the parents ends at the panel, so its own 0.5 counts and the window's does not.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*label), 0.5f);
  inner->SetEnabled(false);
  // Again 0.5, but now from the window: with the inner group off, neither its alpha nor its ignore
  // flag may count. The alpha alone would give 0.25, the flag alone 1.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*label), 0.5f) << "a disabled group counts for nothing";
  inner->SetAlpha(7.f);
  EXPECT_FLOAT_EQ(inner->alpha(), 1.f);
}

class InputFieldTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    GameObject* go = Make("name");
    placeholder_ = Add<Text>(Make("placeholder", &go->transform()));
    shown_ = Add<Text>(Make("shown", &go->transform()));
    field_ = Add<InputField>(go);
    field_->_placeholder = placeholder_;
    field_->_textComponent = shown_;
    // The listeners capture the fixture and store copies of the text, so a test can compare the
    // whole history of both events.
    field_->onValueChanged.AddListener([this](std::string s) { changes_.push_back(s); });
    field_->onEndEdit.AddListener([this](std::string s) { ends_.push_back(s); });
  }
  InputField* field_ = nullptr;
  Text* placeholder_ = nullptr;
  Text* shown_ = nullptr;
  std::vector<std::string> changes_, ends_;
};

TEST_F(InputFieldTest, SubmitSetsTheTextShowsItAndEndsTheEdit) {
  EXPECT_TRUE(field_->Submit("Aiko"));
  EXPECT_EQ(shown_->text(), "Aiko");
  EXPECT_FALSE(placeholder_->enabled()) << "the placeholder hides behind a text";
  EXPECT_EQ(changes_, (std::vector<std::string>{"Aiko"}));
  EXPECT_EQ(ends_, (std::vector<std::string>{"Aiko"}));
  field_->SetText("");
  // An empty text brings the placeholder back, and counts as a change for the listeners.
  EXPECT_TRUE(placeholder_->enabled());
  field_->SetTextWithoutNotify("Jane");
  // "Aiko" and the empty text; the silent set adds no third entry.
  EXPECT_EQ(changes_.size(), 2u);
  field_->SetInteractable(false);
  EXPECT_FALSE(field_->Submit("Bob"));
  // A refused Submit must leave the old text in place.
  EXPECT_EQ(field_->text(), "Jane");
}

TEST_F(InputFieldTest, TheCharacterLimitCutsWholeCharacters) {
  field_->_characterLimit = 3;
  struct Case {
    const char* typed;
    const char* kept;
  };
  // The limit counts characters, not bytes. In UTF-8 "Zoë" is three characters in four bytes and
  // "日本語" is three in nine, so cutting after three bytes would split the ë and keep a single
  // Japanese character.
  for (Case c : {Case{"Al", "Al"}, Case{"Alexandra", "Ale"}, Case{"Zoë!", "Zoë"}, Case{"日本語です", "日本語"}}) {
    field_->SetText(c.typed);
    EXPECT_EQ(field_->text(), c.kept) << c.typed;
  }
}

TEST_F(WidgetTest, EveryWidgetIsRegisteredWithItsFields) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"RectTransform", {"_sizeDelta", "_anchorMin", "_anchorMax", "_pivot"}},
      {"Image", {"_sprite", "_color", "_type", "_fillAmount", "_raycastTarget"}},
      {"Text", {"_text", "_color", "_fontSize"}},
      {"Button", {"_interactable", "onClick", "_targetGraphic"}},
      {"Toggle", {"_interactable", "_isOn", "_group", "onValueChanged"}},
      {"ToggleGroup", {"_allowSwitchOff"}},
      {"InputField", {"_interactable", "_text", "_placeholder", "_textComponent", "onEndEdit", "onValueChanged"}},
      {"CanvasGroup", {"_alpha", "_interactable", "_blocksRaycasts", "_ignoreParentGroups"}},
      {"ShineEffect", {"_location", "_width"}},
  };
  for (const Case& c : cases) {
    const TypeInfo* info = TypeRegistry::Find(c.type);
    // Stops the test on an unknown type, since the next line reads through info; a missing field
    // is merely noted, so one run lists them all.
    ASSERT_NE(info, nullptr) << c.type;
    for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << c.type << "." << f;
  }
  // Being present is not enough for onClick: it has to be registered as a scene event, the kind
  // that carries persistent calls.
  EXPECT_EQ(TypeRegistry::Find("Button")->FindField("onClick")->type->kind, FieldKind::SceneEvent);
}

}  // namespace
