/*
 * Drives an Animator through its setters and checks what its getters, trigger counters and state
 * log report. The fixture builds one controller with six parameters and hands its address to an
 * animator on a new object, so the tests begin from the same defaults. Step() marks the start of a
 * new frame, Rebind() puts values back to the controller's defaults, and the captured log shows
 * which calls were refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "platform/render/Animator.h"

namespace {
using namespace engine;
using P = AnimatorControllerParameterType;

class AnimatorTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    controller_ = std::make_unique<AnimatorController>();
    // After name and type come the float, integer and bool defaults, and the getter matching the
    // type reads its own slot: Speed starts at 1.5, Lives at 3 and Carry at true.
    controller_->_parameters = {{"Run", P::Bool, 0, 0, false},       {"Win", P::Trigger},
                                {"Speed", P::Float, 1.5f, 0, false}, {"Fail", P::Trigger},
                                {"Lives", P::Int, 0, 3, false},      {"Carry", P::Bool, 0, 0, true}};
    animator_ = Add<Animator>(Make("hero"));
    animator_->_controller = controller_.get();
  }
  // Owns the controller; the animator is only given its raw address.
  std::unique_ptr<AnimatorController> controller_;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, TriggersAreCountedByNameAndListedOnlyInTheFrameTheyFired) {
  animator_->SetTrigger("Win");
  animator_->SetTrigger("Fail");
  animator_->SetTrigger("Win");
  // The list keeps firing order and repeats, so Win appears twice.
  EXPECT_EQ(animator_->triggersThisFrame(), (std::vector<std::string>{"Win", "Fail", "Win"}));
  Step();
  EXPECT_TRUE(animator_->triggersThisFrame().empty()) << "a new frame starts an empty list";
  animator_->SetTrigger("Win");
  EXPECT_EQ(animator_->triggersThisFrame(), (std::vector<std::string>{"Win"}));
  // Counts run across frames: two from the first frame and one from the second make 3, while the
  // per-frame list holds just the latest.
  EXPECT_EQ(animator_->TriggerCount("Win"), 3);
  EXPECT_EQ(animator_->TriggerCount("Fail"), 1);
  EXPECT_EQ(animator_->totalTriggerCount(), 4);
  EXPECT_TRUE(animator_->GetBool("Win")) << "pending until reset";
  animator_->ResetTrigger("Win");
  EXPECT_FALSE(animator_->GetBool("Win"));
  EXPECT_EQ(animator_->TriggerCount("Win"), 3) << "a reset does not undo the count";
}

TEST_F(AnimatorTest, ValuesStartAtTheControllerDefaultsAndRebindRestoresThem) {
  EXPECT_FALSE(animator_->GetBool("Run"));
  EXPECT_TRUE(animator_->GetBool("Carry"));
  EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animator_->GetInteger("Lives"), 3);
  animator_->SetBool("Run", true);
  animator_->SetFloat("Speed", 4.f);
  animator_->SetInteger("Lives", 1);
  EXPECT_TRUE(animator_->GetBool("Run"));
  EXPECT_FLOAT_EQ(animator_->GetFloat("Speed"), 4.f);
  EXPECT_EQ(animator_->GetInteger("Lives"), 1);
  // Rebind drops the written values, so Run goes from true back to false and Lives from 1 back to
  // 3.
  animator_->Rebind();
  EXPECT_FALSE(animator_->GetBool("Run"));
  EXPECT_EQ(animator_->GetInteger("Lives"), 3);
}

TEST_F(AnimatorTest, ParametersListTheControllerInOrder) {
  std::vector<std::string> names;
  for (const auto& p : animator_->parameters()) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Run", "Win", "Speed", "Fail", "Lives", "Carry"}));
  EXPECT_TRUE(animator_->HasParameter("Fail"));
  EXPECT_FALSE(animator_->HasParameter("fail")) << "names compare exactly";
  // The parameter list comes from the controller, so detaching it leaves nothing to list or find.
  animator_->_controller = nullptr;
  EXPECT_TRUE(animator_->parameters().empty());
  EXPECT_FALSE(animator_->HasParameter("Run"));
}

TEST_F(AnimatorTest, UnknownParametersAndWrongKindsAreIgnoredWithOneWarningEach) {
  animator_->SetBool("Jump", true);
  animator_->SetBool("Jump", true);
  animator_->SetTrigger("Run");  // a bool, not a trigger
  // The kind check works both ways: a trigger cannot be written as a bool, although GetBool can
  // read one.
  animator_->SetBool("Win", true);
  EXPECT_FALSE(animator_->GetBool("Jump"));
  EXPECT_FALSE(animator_->GetBool("Run"));
  EXPECT_FALSE(animator_->GetBool("Win"));
  EXPECT_EQ(animator_->totalTriggerCount(), 0);
  EXPECT_EQ(log().Count("'Jump'"), 1) << "warned once per name";
  EXPECT_EQ(log().Count("'Run'"), 1);
  EXPECT_EQ(log().Count("'Win'"), 1);
}

TEST_F(AnimatorTest, WithoutAControllerEveryCallIsIgnoredQuietly) {
  Animator* bare = Add<Animator>(Make("prop"));
  bare->SetTrigger("Win");
  bare->SetBool("Run", true);
  EXPECT_EQ(bare->TriggerCount("Win"), 0);
  EXPECT_FALSE(bare->GetBool("Run"));
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, PlayRecordsTheStatesAskedFor) {
  animator_->_defaultState = "Idle";
  // The default state was changed after set-up, and Rebind makes it the current state.
  animator_->Rebind();
  EXPECT_EQ(animator_->currentState(), "Idle");
  animator_->Play("Dance");
  animator_->Play("Wave");
  EXPECT_EQ(animator_->currentState(), "Wave");
  // Idle is missing because it was entered through Rebind, not asked for with Play.
  EXPECT_EQ(animator_->playedStates(), (std::vector<std::string>{"Dance", "Wave"}));
}

}  // namespace
