#include <gtest/gtest.h>

#include "EngineTest.h"

using namespace engine;

namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
// A polymorphic class before the component part: the Component subobject is not at offset 0, so a
// found T must be the adjusted pointer, as dynamic_cast gives it.
struct Extra {
  virtual ~Extra() = default;
  int padding = 7;
};
class Shifted : public Extra, public Derived {};
// A type not derived from Component (an interface a component implements).
struct Listener {
  virtual ~Listener() = default;
};
class Listening : public Other, public Listener {};

class TypeCheck : public testsupport::EngineTest {};

TEST_F(TypeCheck, GetComponentFindsTheTypeOrADerivedTypeAndNothingElse) {
  GameObject* go = Make("a");
  Other* other = Add<Other>(go);
  Derived* derived = Add<Derived>(go);
  Base* base = Add<Base>(go);
  // Each question twice: the first works the answer out, the second reads it back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(go->GetComponent<Base>(), static_cast<Base*>(derived)) << "a derived type is found as its base";
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    EXPECT_EQ(go->GetComponent<Other>(), other);
    EXPECT_EQ(go->GetComponent<Component>(), &go->transform()) << "the transform is a component, first";
    EXPECT_EQ(go->GetComponent<Shifted>(), nullptr);
    EXPECT_EQ(go->GetComponent<Listener>(), nullptr);
    const std::vector<Base*> bases = go->GetComponents<Base>();
    EXPECT_EQ(bases, (std::vector<Base*>{derived, base})) << "in the object's order";
    EXPECT_EQ(go->GetComponents<Derived>(), std::vector<Derived*>{derived}) << "a base is not its derived type";
  }
}

TEST_F(TypeCheck, AnAnswerForOneClassDoesNotLeakToAnother) {
  // Asked first about a plain Base (not a Derived), then about a Derived: the second must not reuse
  // the first answer, in either order of the objects.
  GameObject* plain = Make("plain");
  Add<Base>(plain);
  GameObject* rich = Make("rich");
  Derived* derived = Add<Derived>(rich);
  EXPECT_EQ(plain->GetComponent<Derived>(), nullptr);
  EXPECT_EQ(rich->GetComponent<Derived>(), derived);
  EXPECT_EQ(plain->GetComponent<Derived>(), nullptr);
  EXPECT_NE(Component().classId(), Base().classId());
  EXPECT_EQ(Base().classId(), Base().classId());
}

TEST_F(TypeCheck, FoundComponentsAreTheAdjustedPointers) {
  GameObject* go = Make("a");
  Shifted* shifted = Add<Shifted>(go);
  Listening* listening = Add<Listening>(go);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(go->GetComponent<Shifted>(), shifted);
    EXPECT_EQ(go->GetComponent<Base>(), static_cast<Base*>(shifted));
    EXPECT_EQ(go->GetComponent<Derived>(), static_cast<Derived*>(shifted));
    EXPECT_EQ(go->GetComponent<Listener>(), static_cast<Listener*>(listening)) << "found as an interface";
    EXPECT_EQ(go->GetComponent<Extra>(), static_cast<Extra*>(shifted)) << "found as its other base";
    const Component* asComponent = shifted;
    EXPECT_EQ(ComponentCast<const Derived>(asComponent), static_cast<const Derived*>(shifted));
    EXPECT_EQ(ComponentCast<const Other>(asComponent), nullptr);
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
  }
}

}  // namespace
