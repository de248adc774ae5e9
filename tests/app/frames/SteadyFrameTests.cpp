// A steady frame allocates nothing: each scene of the build list is loaded after the boot scene and
// left to run with no input; past its first second every steady frame of the next one must make no
// heap allocation on the main thread (counted exactly by a replaced operator new). A frame in which
// the game does something is no steady frame: it writes a line to the log or talks to an outside
// service (the network probe every five seconds, an ad request and their answers), and such a
// frame may allocate. A frame that allocates is named with its count, so the allocator can be found
// with a breakpoint on operator new.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingNew.h"
#include "ScenePlayTest.h"
#include "common/SceneNames.h"
#include "platform/content/BuildList.h"

namespace {

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (const auto& e : engine::content::BuildList::Read(testsupport::ShippedContentFolder()))
    if (!e.isHole()) names.push_back(e.name);
  return names;
}

// Past the boot's own start: the ad SDK's start-up and first loads answer within its first seconds.
constexpr int kSettleSeconds = 4;

class SteadyFrame : public testsupport::ScenePlayTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SteadyFrame, MakesNoHeapAllocation) {
  app::GameHost& game = Start();
  ASSERT_TRUE(game.LoadScene(::SceneNames::BOOT_INDEX));
  for (int i = 0; i < 10; ++i) game.Tick();  // the boot's kept objects, as a player's run has them
  ASSERT_TRUE(game.LoadScene(GetParam()));
  game.Tick();  // the load
  const int second = static_cast<int>(1.f / game.options().frameSeconds + 0.5f);
  for (int i = 0; i < kSettleSeconds * second; ++i) game.Tick();
  std::string allocating;
  long long total = 0;
  int steady = 0;
  for (int i = 0; i < second; ++i) {
    const std::size_t lines = log().lines().size(), calls = game.services().recorder().calls().size();
    const long long before = benchsupport::ThreadHeapAllocations();
    game.Tick();
    const long long made = benchsupport::ThreadHeapAllocations() - before;
    if (log().lines().size() != lines || game.services().recorder().calls().size() != calls) continue;
    ++steady;
    if (made > 0 && total < 40)
      allocating += " frame " + std::to_string(game.frame()) + ": " + std::to_string(made) + ";";
    total += made;
  }
  EXPECT_GE(steady, second * 3 / 4) << "most frames of an idle scene are steady";
  EXPECT_EQ(total, 0) << "in '" << game.activeSceneName() << "':" << allocating;
  EXPECT_EQ(game.faultCount(), 0u) << game.faults().front().Describe();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SteadyFrame, ::testing::ValuesIn(SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
