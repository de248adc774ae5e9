/*
 * Checks that a counting tween shows the right number in a Text label at a given moment, and how
 * numbers turn into text. The tests start tweens through DOTweenEx, move time by hand with Play
 * and compare the label's string with the eased value. No time passes between Play calls, so an
 * expectation can name the exact value.
 */
#include <cstdint>
#include <string>

#include "EngineTest.h"
#include "flow/DOTweenEx.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;

class DOTweenExTest : public testsupport::EngineTest {
 protected:
  Text* Label() { return Add<Text>(Make("label")); }
  // Splits the time into frames of 0.125 s, which a float holds exactly, so no error builds up
  // over the steps. Adding 0.5 rounds to the nearest count: 0.25 s gives 2 frames.
  void Play(float seconds) { Step(static_cast<int>(seconds / 0.125f + 0.5f), 0.125f); }
};

// The gift bar: 75 -> 100 over 0.5 s with the default OutQuad ease.
TEST_F(DOTweenExTest, CountsWithTheDefaultEaseAndEndsOnTheFinalValue) {
  Text* label = Label();
  tween::Tween t = DOTweenEx::DOTextInt(*label, 75, 100, 0.5f);
  EXPECT_EQ(t.target(), label);
  Play(0.25f);
  EXPECT_EQ(label->text(), "94");  // 75 + 25 * 0.75 = 93.75
  Play(0.25f);
  EXPECT_EQ(label->text(), "100");
  EXPECT_FALSE(t.IsActive());
}

TEST_F(DOTweenExTest, EveryNumberTypeAndAConvertor) {
  Text* i = Label();
  Text* f = Label();
  Text* l = Label();
  Text* d = Label();
  DOTweenEx::DOTextInt(*i, 0, 50, 1.f, [](int v) { return std::to_string(v) + "%"; });
  DOTweenEx::DOTextFloat(*f, 0.f, 2.5f, 1.f);
  DOTweenEx::DOTextLong(*l, 0, 10'000'000'000, 1.f);
  DOTweenEx::DOTextDouble(*d, 1.0, 0.5, 1.f).SetEase(tween::Ease::Linear);
  // Halfway, OutQuad stands at 0.75, so 2.5 shows as 1.875; the linear tween has gone from 1 to
  // 0.75.
  Play(0.5f);
  EXPECT_EQ(i->text(), "38%");  // 37.5, ties to even
  EXPECT_EQ(f->text(), "1.875");
  EXPECT_EQ(l->text(), "7500000000");
  EXPECT_EQ(d->text(), "0.75");
  Play(0.5f);
  EXPECT_EQ(i->text(), "50%");
  EXPECT_EQ(f->text(), "2.5");
  EXPECT_EQ(l->text(), "10000000000");
  EXPECT_EQ(d->text(), "0.5");
}

TEST_F(DOTweenExTest, DefaultTextOfEachType) {
  // Floats change to an exponent at 1e7 and somewhere below 0.0001.
  struct FloatCase {
    float v;
    const char* text;
  } floats[] = {{0.f, "0"},
                {1.f, "1"},
                {-2.25f, "-2.25"},
                {0.1f, "0.1"},
                {3.14159f, "3.14159"},
                {1234567.f, "1234567"},
                {1e7f, "1E+07"},
                {0.0001f, "0.0001"},
                {0.00001f, "1E-05"},
                {1.5e-6f, "1.5E-06"},
                {2.5e12f, "2.5E+12"}};
  for (const FloatCase& c : floats) EXPECT_EQ(DOTweenEx::DefaultText(c.v), c.text) << c.v;
  // Doubles keep plain digits for longer: 15 digits stay plain, 1e15 does not.
  struct DoubleCase {
    double v;
    const char* text;
  } doubles[] = {{0.1, "0.1"},
                 {123456789012345.0, "123456789012345"},
                 {1e15, "1E+15"},
                 {-0.5, "-0.5"},
                 {1.0 / 3.0, "0.3333333333333333"}};
  for (const DoubleCase& c : doubles) EXPECT_EQ(DOTweenEx::DefaultText(c.v), c.text) << c.v;
  EXPECT_EQ(DOTweenEx::DefaultText(-205), "-205");
  EXPECT_EQ(DOTweenEx::DefaultText(std::int64_t{-9'000'000'000}), "-9000000000");
}

TEST_F(DOTweenExTest, ADestroyedLabelStopsTheCountQuietly) {
  Text* label = Label();
  tween::Tween t = DOTweenEx::DOTextInt(*label, 0, 10, 1.f);
  Play(0.25f);
  // The label goes a quarter of the way in, while the tween still has work to do on it.
  Object::DestroyImmediate(&label->gameObject());
  Play(1.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

}  // namespace
