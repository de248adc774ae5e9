/*
 * Drives input components with simulated presses, moves and releases, and checks what they do to
 * transforms, subscribers and stick axes. Most tests build a component on a fresh object, set its
 * public fields, then press and move in one frame or spread a drag over several. The pointer state
 * belongs to the fixture and outlives the objects made in a loop, so table-driven tests release
 * before the next case starts. Expected values follow from two scales: 0.01 world units per pixel
 * for translation and the handle range for the joystick.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/core/Instantiate.h"
#include "platform/input/ManualTranslate.h"
#include "platform/input/MultiUpdate.h"
#include "platform/input/VariableJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
using namespace engine;

class PointerTest : public testsupport::EngineTest {
 protected:
  // Presses at `from`, moves to `from + by` in one frame and keeps holding.
  void PressAndMove(Vector2 from, Vector2 by) {
    Press(from);
    MovePointer(from + by);
  }
};

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(PointerTest, ManualTranslateMovesAlongItsAxesByTheDrag) {
  struct Case {
    const char* what;
    Vector3 horizontal, vertical;
    bool local;
    float yaw;
    Vector3 moved;
  };
  // One drag of (100, 50) pixels serves the whole table, giving 1 unit along the horizontal axis
  // and 0.5 along the vertical one. A zero axis drops its share of the drag. With a yaw of 90, the
  // object's own +x points along world -z, hence (0, 0, -1) in the last case.
  const Case cases[] = {
      {"sideways only", {1, 0, 0}, {0, 0, 0}, false, 0, {1, 0, 0}},
      {"up drags go forward", {0, 0, 0}, {0, 0, 1}, false, 0, {0, 0, 0.5f}},
      {"both axes", {1, 0, 0}, {0, 1, 0}, false, 0, {1, 0.5f, 0}},
      {"world axes ignore the turn", {1, 0, 0}, {0, 0, 0}, false, 90, {1, 0, 0}},
      {"own axes follow the turn", {1, 0, 0}, {0, 0, 0}, true, 90, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    GameObject* go = Make("runner");
    go->transform().SetEulerAngles({0, c.yaw, 0});
    auto* mt = Add<ManualTranslate>(go);
    mt->_horizontalAxis = c.horizontal;
    mt->_verticalAxis = c.vertical;
    mt->_localSpace = c.local;
    PressAndMove({540, 960}, {100, 50});  // 0.01 world units per pixel
    ExpectNear(go->transform().position(), c.moved, c.what);
    // The press must end here, or the next case would begin while the pointer is still held.
    Release();
    Object::DestroyImmediate(go);
  }
}

TEST_F(PointerTest, ManualTranslateStopsWhenDisabledOrNotHeld) {
  GameObject* go = Make("runner");
  auto* mt = Add<ManualTranslate>(go);
  MovePointer({900, 960});  // hovering moves nothing
  mt->SetEnabled(false);
  PressAndMove({540, 960}, {200, 0});
  ExpectNear(go->transform().position(), {0, 0, 0}, "disabled");
  mt->SetEnabled(true);
  // The pointer is still down at x = 740 from the disabled drag. Only the 100 pixels moved from
  // there count, giving 1 unit; a result of 3 would mean that the 200 pixels moved while disabled
  // had been caught up on enabling.
  MovePointer({840, 960});
  ExpectNear(go->transform().position(), {1.f, 0, 0}, "enabled again");
}

TEST_F(PointerTest, MultiUpdateRaisesTheScaledDeltaOfEveryMovedFrame) {
  GameObject* go = Make("player");
  auto* mu = Add<MultiUpdate>(go);
  mu->_multiplier = 0.5f;
  Vector2 total{0, 0};
  int calls = 0;
  // Only the address of this variable matters: together with the fixture pointer it identifies the
  // subscription.
  const int key = 0;
  mu->onDelta.Subscribe(this, &key, [&](Vector2 d) {
    total += d;
    ++calls;
  });
  // The drag covers (300, 60) pixels in three frames. Halved by the multiplier, the deltas must
  // add up to (150, 30), with one call per moved frame.
  Drag({100, 100}, {400, 160}, 3);
  EXPECT_NEAR(total.x, 150.f, 1e-3f);
  EXPECT_NEAR(total.y, 30.f, 1e-3f);
  EXPECT_EQ(calls, 3);
  MovePointer({900, 900});
  EXPECT_EQ(calls, 3) << "no delta while not held";
  MultiUpdate* copy = Instantiate(*mu);
  EXPECT_EQ(copy->onDelta.Count(), 0u) << "a copy starts without subscribers";
}

TEST_F(PointerTest, APressThatBeganOnAWindowDragsNothingInTheWorld) {
  // A window's panel over the middle of the screen.
  GameObject* canvas = Make("canvas");
  canvas->AddComponent<RectTransform>();
  GameObject* panel = Make("panel", &canvas->transform());
  panel->AddComponent<RectTransform>()->_sizeDelta = {600, 600};
  panel->AddComponent<Image>();

  GameObject* runner = Make("runner");
  Add<ManualTranslate>(runner);
  auto* mu = Add<MultiUpdate>(runner);
  int deltas = 0;
  const int key = 0;
  mu->onDelta.Subscribe(this, &key, [&](Vector2) { ++deltas; });

  Drag({540, 960}, {690, 960}, 3);  // 150 px, starting on the panel
  ExpectNear(runner->transform().position(), {0, 0, 0}, "press on the panel");
  // Both components have to respect the panel, so the event is checked as well as the position.
  EXPECT_EQ(deltas, 0);

  Drag({100, 300}, {250, 960}, 3);  // starting beside it: the world's, even when it passes over it
  EXPECT_GT(runner->transform().position().x, 1.4f);
  EXPECT_EQ(deltas, 3);

  panel->SetActive(false);  // the window closed
  // The previous drag has moved the runner, so it goes back to the origin to make the next
  // position a plain 150 * 0.01 = 1.5.
  runner->transform().SetPosition({0, 0, 0});
  Drag({540, 960}, {690, 960}, 3);
  ExpectNear(runner->transform().position(), {1.5f, 0, 0}, "nothing on the screen there any more");
}

// Reads the stick in its own Update; made before the stick, so it updates first.
class StickReader : public Component {
 public:
  VariableJoystick* stick = nullptr;
  Vector2 seen{0, 0};
  void Update() override {
    if (stick) seen = stick->Direction();
  }
};

TEST_F(PointerTest, JoystickAxesFollowTheDragFromThePressPoint) {
  struct Case {
    const char* what;
    Vector2 drag;
    float deadZone;
    AxisOptions axes;
    Vector2 expected;
  };
  // With a range of 100, the drag (300, 400) becomes (3, 4), whose length of 5 is cut to 1,
  // leaving (0.6, 0.8). A drag of 10 gives 0.1, which is under the dead zone of 0.2 and reads as
  // zero. The horizontal option drops the 80 pixels of vertical drag.
  const Case cases[] = {
      {"half right", {50, 0}, 0, AxisOptions::Both, {0.5f, 0}},
      {"full down", {0, -100}, 0, AxisOptions::Both, {0, -1}},
      {"beyond the range is cut to length 1", {300, 400}, 0, AxisOptions::Both, {0.6f, 0.8f}},
      {"inside the dead zone", {10, 0}, 0.2f, AxisOptions::Both, {0, 0}},
      {"horizontal only", {30, 80}, 0, AxisOptions::Horizontal, {0.3f, 0}},
  };
  for (const Case& c : cases) {
    GameObject* readerObject = Make("reader");
    auto* reader = Add<StickReader>(readerObject);
    GameObject* go = Make("stick");
    auto* stick = Add<VariableJoystick>(go);
    reader->stick = stick;
    stick->_handleRange = 100.f;
    stick->_deadZone = c.deadZone;
    stick->_axisOptions = c.axes;
    PressAndMove({300, 300}, c.drag);
    EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f) << c.what;
    EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f) << c.what;
    EXPECT_NEAR(reader->seen.x, c.expected.x, 1e-4f) << c.what << ": a reader updating first sees this frame";
    Release();
    EXPECT_EQ(stick->Direction(), (Vector2{0, 0})) << c.what << ": released";
    // No frame runs between these two calls, so the reader's plain pointer to the stick is not
    // used after the stick is gone.
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(readerObject);
  }
}

TEST_F(PointerTest, JoystickIgnoresPressesOutsideItsAreaAndHostAxesHoldUntilADrag) {
  auto* stick = Add<VariableJoystick>(Make("stick"));
  stick->_handleRange = 100.f;
  stick->_areaMax = {540, 960};
  PressAndMove({800, 300}, {50, 0});
  EXPECT_FALSE(stick->isDragging());
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));
  Release();

  // The value -3 is out of range and must come back as -1, while 0.2 passes unchanged. Five frames
  // without a press show that the axes are not reset by an idle pointer.
  stick->SetAxes(0.2f, -3.f);
  Step(5);
  EXPECT_EQ(stick->Direction(), (Vector2{0.2f, -1.f})) << "host axes are clamped and held";
  // The drag replaces both axes: x returns to 0 instead of keeping the 0.2 set by the host. The
  // pointer stays down, so the next check shows that hiding the stick clears it even in mid-drag.
  PressAndMove({100, 100}, {0, 50});
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0.5f})) << "a drag takes over";
  stick->gameObject().SetActive(false);
  EXPECT_EQ(stick->Direction(), (Vector2{0, 0})) << "a hidden stick rests";
}

}  // namespace
