/*
 * Checks where elements land on the screen and which of them a pointer hits. Element builds a
 * RectTransform from anchors, pivot, position and size, and GetScreenRect resolves it through its
 * parents on a 1080 by 1920 screen, with y counted upwards from the bottom left. UiRaycast then
 * finds the topmost element that takes the pointer at a point. The hit test changes one scene step
 * by step, so its checks depend on the steps before them.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycast.h"

namespace {
using namespace engine;

class UiRaycastTest : public testsupport::EngineTest {
 protected:
  // An element under `parent` (or a new canvas) with the given layout.
  RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = Make(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->_anchorMin = anchorMin;
    rt->_anchorMax = anchorMax;
    rt->_pivot = pivot;
    // The size is added to the span between the anchors, so it is the full size only where both
    // anchors are equal.
    rt->_sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
  }
  // A RectTransform without a parent is enough of a canvas here: its rectangle is the whole
  // screen.
  Transform* Canvas() { return &Make("canvas")->AddComponent<RectTransform>()->transform(); }
};

void ExpectRect(const RectTransform::ScreenRect& r, Vector2 min, Vector2 max, const char* what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

TEST_F(UiRaycastTest, ScreenRectsFollowAnchorsPivotsSizesAndScales) {
  Transform* canvas = Canvas();
  ExpectRect(canvas->gameObject().GetComponent<RectTransform>()->GetScreenRect(), {0, 0}, {1080, 1920},
             "a canvas covers the screen");
  RectTransform* centred = Element("centred", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  // The anchor is the screen centre (540, 960); half of 200 by 100 to either side gives 440 to 640
  // and 910 to 1010.
  ExpectRect(centred->GetScreenRect(), {440, 910}, {640, 1010}, "centred");
  RectTransform* corner = Element("corner", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
  // The pivot lands at (1080 - 10, 1920 - 20) = (1070, 1900). Being the element's own top right
  // corner, it is the maximum, and the size is taken off it.
  ExpectRect(corner->GetScreenRect(), {970, 1850}, {1070, 1900}, "top right, moved in");
  RectTransform* stretched = Element("bar", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 60});
  // Across, the anchors span 1080 and the -40 leaves 1040, centred on 540. Upwards the anchors
  // meet, so 60 is the height, starting at 30.
  ExpectRect(stretched->GetScreenRect(), {20, 30}, {1060, 90}, "stretched along the bottom");
  // A child placed in its parent's rectangle, and the parent's scale carried down.
  RectTransform* inner = Element("inner", &centred->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
  ExpectRect(inner->GetScreenRect(), {450, 920}, {470, 940}, "child at its parent's corner");
  centred->transform().SetLocalScale({2, 2, 1});
  // The pivot stays at (540, 960) while 200 by 100 becomes 400 by 200.
  ExpectRect(centred->GetScreenRect(), {340, 860}, {740, 1060}, "scaled about its pivot");
  // Offset and size both double: 20 in from the parent's new corner (340, 860), and 40 wide.
  ExpectRect(inner->GetScreenRect(), {360, 880}, {400, 920}, "the child scales with it");
  centred->transform().SetLocalScale({0, 0, 1});
  EXPECT_TRUE(inner->GetScreenRect().empty()) << "a window scaled to nothing covers nothing";
}

TEST_F(UiRaycastTest, OnlyElementsThatTakeThePointerAreHit) {
  Transform* canvas = Canvas();
  RectTransform* panel = Element("panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  // The panel covers 340 to 740 by 760 to 1160; the first point is its centre, the second lies
  // well outside.
  const Vector2 inside{540, 960}, outside{100, 100};
  EXPECT_FALSE(UiRaycast::IsOverElement(inside)) << "a bare rectangle takes nothing";
  auto* image = panel->gameObject().AddComponent<Image>();
  EXPECT_EQ(UiRaycast::ElementAt(inside), &panel->gameObject());
  EXPECT_FALSE(UiRaycast::IsOverElement(outside));
  image->SetRaycastTarget(false);
  EXPECT_FALSE(UiRaycast::IsOverElement(inside)) << "not a raycast target";
  // A button on the panel is on top of it.
  RectTransform* button = Element("button", &panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                  {100, 100});
  // No Image is added here: a Button takes the pointer by itself.
  button->gameObject().AddComponent<Button>();
  image->SetRaycastTarget(true);
  EXPECT_EQ(UiRaycast::ElementAt(inside), &button->gameObject());
  // x 690 is past the button, which ends at 590, but still on the panel.
  EXPECT_EQ(UiRaycast::ElementAt({540 + 150, 960}), &panel->gameObject());
  // A canvas group that lets raycasts through, and an inactive window, take nothing.
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  // The group sits on the canvas, so it lets the pointer through the panel and the button alike.
  group->SetBlocksRaycasts(false);
  EXPECT_FALSE(UiRaycast::IsOverElement(inside));
  group->SetBlocksRaycasts(true);
  // The button is a child of the panel and goes inactive with it.
  panel->gameObject().SetActive(false);
  EXPECT_FALSE(UiRaycast::IsOverElement(inside));
  // Text takes the pointer only when marked.
  auto* label =
      Element("label", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject().AddComponent<Text>();
  // The label is stretched over the whole screen, so the point is on it and the miss comes from
  // its mark alone. The panel is still inactive, which leaves the label as the one possible hit
  // below.
  EXPECT_FALSE(UiRaycast::IsOverElement(inside));
  label->_raycastTarget = true;
  EXPECT_TRUE(UiRaycast::IsOverElement(inside));
}

}  // namespace
