// CheckAnimator: the parameter test that lets one code path drive different animator controllers.
#include "RunnerTest.h"
#include "common/CheckAnimator.h"

namespace {

using namespace engine;

class CheckAnimatorTest : public runnertest::RunnerTest {};

TEST_F(CheckAnimatorTest, MatchesExactlyTheNameOfAParameterOfTheController) {
  Animator* animator = AnimatorOn(Make("character"));
  struct Case {
    const char* name;
    bool has;
  } cases[] = {{"Run", true}, {"Smash", true}, {"run", false}, {"Ru", false}, {"Run ", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(CheckAnimator::HasParameter(c.name, animator), c.has) << c.name;

  Animator* bare = Add<Animator>(Make("prop"));  // no controller
  EXPECT_FALSE(CheckAnimator::HasParameter("Run", bare));
  EXPECT_FALSE(CheckAnimator::HasParameter("Run", nullptr));
}

}  // namespace
