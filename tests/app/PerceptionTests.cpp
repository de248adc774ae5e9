// What the bot sees: drawn widgets only, buttons that react to a tap, world objects where the camera
// shows them.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "app/bot/Perception.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
using namespace engine;

// Small trees of widgets or world objects are built by hand, one frame is stepped, and the answers
// of `screen` are compared with what was built. A test that changes something after its first look
// calls Refresh before it asks again.
class BotPerception : public testsupport::EngineTest {
 protected:
  // The RectTransform is what makes the object UI: the world lookups leave such objects out.
  // Without a parent the widget is a root.
  GameObject* Widget(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = Make(name, parent);
    Add<RectTransform>(go);
    return go;
  }
  // The label goes on a child named after the button plus "Label", which is how a test can find it
  // by name later.
  Button* ButtonNamed(const std::string& name, Transform* parent = nullptr, const std::string& label = "") {
    GameObject* go = Widget(name, parent);
    // Each button at its own place on the screen, as a layout puts them: none covers another.
    const int at = placed_++;
    // Eight to a row, 120 units apart: button 0 is at (-420, 800), button 7 at (420, 800), and
    // button 8 starts the next row at (-420, 680). The position is local, so the spacing holds
    // between parents only while those parents are not moved.
    go->transform().SetLocalPosition({(at % 8) * 120.f - 420.f, 800.f - (at / 8) * 120.f, 0});
    auto* b = Add<Button>(go);
    if (!label.empty()) Add<Text>(Widget(name + "Label", &go->transform()))->SetText(label);
    return b;
  }
  bot::Perception screen;
  // Counts across all parents, so two buttons of one test never get the same slot.
  int placed_ = 0;
};

TEST_F(BotPerception, SeesOnlyButtonsAPersonCouldTap) {
  GameObject* canvas = Widget("Canvas");
  Button* plain = ButtonNamed("Plain", &canvas->transform(), "Go on");
  GameObject* locked = Widget("Locked", &canvas->transform());
  // The button below stays interactable itself; the group above it is what stops the tap. It is
  // still drawn, so it stays in the list of buttons.
  Add<CanvasGroup>(locked)->SetInteractable(false);
  ButtonNamed("UnderLockedGroup", &locked->transform());
  GameObject* faded = Widget("Faded", &canvas->transform());
  // An alpha of 0.2 is not zero, yet it already counts as not drawn: the button below is missing
  // from the list, not marked as untappable.
  Add<CanvasGroup>(faded)->SetAlpha(0.2f);
  ButtonNamed("UnderFadedGroup", &faded->transform());
  ButtonNamed("ScaledAway", &canvas->transform())->transform().SetLocalScale({0, 0, 0});
  ButtonNamed("Hidden", &canvas->transform())->gameObject().SetActive(false);
  ButtonNamed("NotInteractable", &canvas->transform())->SetInteractable(false);
  Step();

  EXPECT_EQ(screen.FindButton("Plain"), plain);
  EXPECT_EQ(screen.FindButton("Canvas/Plain"), plain) << "below a drawn Canvas";
  // Every name in a path must fit: Plain exists, but it is a sibling of Locked and not below it.
  EXPECT_EQ(screen.FindButton("Locked/Plain"), nullptr) << "not below Locked";
  EXPECT_EQ(screen.FindButton("Faded/UnderFadedGroup"), nullptr);
  EXPECT_EQ(screen.TextOf("Plain"), "Go on");
  for (const char* name : {"UnderLockedGroup", "UnderFadedGroup", "ScaledAway", "Hidden", "NotInteractable"})
    EXPECT_EQ(screen.FindButton(name), nullptr) << name;
  // Drawn but not reacting: listed as such; faded, scaled away and hidden ones are not drawn at all.
  EXPECT_EQ(screen.DescribeButtons(), "Plain, UnderLockedGroup (not tappable), NotInteractable (not tappable)");
  EXPECT_FALSE(screen.IsShown("Faded"));

  // A fresh look after a change.
  faded->GetComponent<CanvasGroup>()->SetAlpha(1.f);
  screen.Refresh();
  EXPECT_NE(screen.FindButton("UnderFadedGroup"), nullptr);
}

TEST_F(BotPerception, AButtonUnderAnElementDrawnOverItCannotBeTapped) {
  GameObject* canvas = Widget("Canvas");
  Button* plain = ButtonNamed("Plain", &canvas->transform(), "Go on");
  Button* other = ButtonNamed("Other", &canvas->transform());
  // A popup drawn after the buttons, over the first one only.
  GameObject* popup = Widget("Popup", &canvas->transform());
  // Both share the Canvas as parent, so the same local position puts the popup exactly over Plain.
  // Other has the next slot, 120 units to the right, and stays free.
  popup->transform().SetLocalPosition(plain->transform().localPosition());
  Add<Image>(popup);
  Step();
  EXPECT_EQ(screen.FindButton("Plain"), nullptr) << "the popup takes the tap";
  EXPECT_EQ(screen.FindButton("Other"), other);
  EXPECT_FALSE(screen.FindWidget("Plain")->tappable);
  EXPECT_EQ(screen.DescribeButtons(), "Plain (not tappable), Other");

  // An image that lets taps through, or a group that does, covers nothing.
  popup->GetComponent<Image>()->SetRaycastTarget(false);
  screen.Refresh();
  EXPECT_EQ(screen.FindButton("Plain"), plain);
  // Switched back on, so that only the group added next can be what lets the tap through.
  popup->GetComponent<Image>()->SetRaycastTarget(true);
  Add<CanvasGroup>(popup)->SetBlocksRaycasts(false);
  screen.Refresh();
  EXPECT_EQ(screen.FindButton("Plain"), plain);

  // A button's own parts are the button: its label takes the tap for it.
  Object::DestroyImmediate(popup);
  // The label is drawn over its button and now catches taps as the popup did. It must not count as
  // cover, because it is a child of the button.
  GameObject::Find("PlainLabel")->GetComponent<Text>()->_raycastTarget = true;
  screen.Refresh();
  EXPECT_EQ(screen.FindButton("Plain"), plain);
}

TEST_F(BotPerception, ObjectsOfOneNameAreSeenInHierarchyOrder) {
  GameObject* canvas = Widget("Canvas");
  std::vector<Button*> twins;
  for (int i = 0; i < 40; ++i) twins.push_back(ButtonNamed("Twin", &canvas->transform()));
  for (int i = 0; i < 30; ++i) twins[static_cast<std::size_t>(i)]->SetInteractable(false);
  for (int i = 0; i < 200; ++i) Widget("Other " + std::to_string(i), &canvas->transform());
  Step();
  EXPECT_EQ(screen.FindWidget("Twin")->button, twins[0]) << "the first of the name";
  EXPECT_EQ(screen.FindButton("Twin"), twins[30]) << "the first that reacts to a tap";
  EXPECT_EQ(screen.FindButton("Canvas/Twin"), twins[30]);

  // A renamed object is seen by its new name only, from the next look on.
  twins[30]->gameObject().SetName("Renamed");
  screen.Refresh();
  EXPECT_EQ(screen.FindButton("Renamed"), twins[30]);
  EXPECT_EQ(screen.FindButton("Twin"), twins[31]);
}

TEST_F(BotPerception, SeesWorldObjectsThroughTheMainCamera) {
  // The camera looks along +z from z = -10, so Ahead at z = 0 is 10 units in front of it and
  // Behind at z = -20 is 10 units at its back. The tag is what makes it the main camera.
  GameObject* cam = Make("Camera", nullptr, {0, 2, -10});
  cam->SetTag(Camera::kMainCameraTag);
  Camera* camera = Add<Camera>(cam);
  Make("Ahead", nullptr, {1, 2, 0});
  Make("Behind", nullptr, {0, 2, -20});
  Widget("Ahead UI");
  Step();

  const auto ahead = screen.FindObject("Ahead");
  ASSERT_TRUE(ahead);
  const Vector3 expected = camera->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(ahead->screen.x, expected.x, 1e-3f);
  EXPECT_NEAR(ahead->screen.y, expected.y, 1e-3f);
  EXPECT_GT(ahead->screen.x, 540.f) << "right of the centre";
  EXPECT_TRUE(ahead->onScreen);
  // An object behind the camera is still found and only marked as off the screen, while the bare
  // point of the next check gives no value at all.
  EXPECT_FALSE(screen.FindObject("Behind")->onScreen);
  EXPECT_FALSE(screen.WorldToScreen({0, 2, -20}).has_value());
  EXPECT_FALSE(screen.FindObject("Ahead UI").has_value()) << "UI is not part of the world";
  EXPECT_EQ(screen.FindObjects("Ahead").size(), 1u);
}

}  // namespace
