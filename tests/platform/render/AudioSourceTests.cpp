/*
 * Checks when an audio source counts as playing, using game time in place of real sound. The
 * fixture supplies a 1 s clip and a 0.25 s clip, and tests start them, advance game time and ask
 * isPlaying. The source's own clip and its one-shots run side by side, and either keeps the source
 * playing. The record of plays is bounded, while the play count is not.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineTest.h"
#include "platform/render/AudioSource.h"

namespace {
using namespace engine;

class AudioSourceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    music_ = MakeClip("music", 1.f);
    coin_ = MakeClip("coin", 0.25f);
    source_ = Add<AudioSource>(Make("speaker"));
  }
  std::unique_ptr<AudioClip> MakeClip(const char* name, float length) {
    auto c = std::make_unique<AudioClip>();
    c->SetName(name);
    c->_length = length;
    return c;
  }
  // The fixture owns the clips; the source is handed plain pointers to them.
  std::unique_ptr<AudioClip> music_, coin_;
  AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOfGameTime) {
  struct Case {
    bool loop;
    float after;
    bool playing;
  };
  // The clip lasts 1 s, so it still plays at 0.5 s and has ended at 1.1 s, while the looping one
  // goes on after five lengths.
  for (Case c : {Case{false, 0.5f, true}, Case{false, 1.1f, false}, Case{true, 5.f, true}}) {
    source_->SetClip(music_.get());
    source_->SetLoop(c.loop);
    source_->Play();
    AdvanceGameTime(c.after);
    EXPECT_EQ(source_->isPlaying(), c.playing) << "loop " << c.loop << " after " << c.after << " s";
    source_->Stop();
  }
}

TEST_F(AudioSourceTest, StopEndsTheClipAndPausedGameTimeHoldsIt) {
  source_->SetClip(music_.get());
  source_->Play();
  Time::SetTimeScale(0.f);
  Step(200);
  EXPECT_TRUE(source_->isPlaying()) << "no game time passes at time scale 0";
  // The scale is set through a static call rather than on the source, so it is put back to 1
  // before the test goes on.
  Time::SetTimeScale(1.f);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 0.f);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsStart) {
  source_->SetClip(music_.get());
  source_->Play();
  AdvanceGameTime(0.8f);
  source_->Play();
  AdvanceGameTime(0.5f);
  EXPECT_TRUE(source_->isPlaying()) << "1.3 s after the first play, 0.5 s after the restart";
  EXPECT_EQ(source_->playCount(), 2);
}

TEST_F(AudioSourceTest, AOneShotPlaysBesideTheClipWithoutReplacingIt) {
  source_->SetClip(music_.get());
  source_->SetVolume(0.5f);
  source_->PlayOneShot(coin_.get(), 0.5f);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(source_->clip(), Ref<AudioClip>(music_.get()));
  // An ASSERT, because the lines below index the first entry and must not run on an empty list.
  ASSERT_EQ(source_->plays().size(), 1u);
  EXPECT_TRUE(source_->plays()[0].oneShot);
  // The source volume and the one-shot's own scale multiply: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(source_->plays()[0].volume, 0.25f);
  AdvanceGameTime(0.3f);
  EXPECT_FALSE(source_->isPlaying()) << "the one-shot ended and the clip never played";
}

// A source that lives through the whole game (the sound manager's) plays thousands of one-shots.
TEST_F(AudioSourceTest, ThousandsOfPlaysAreAllCountedWhileOnlyTheLatestAreKept) {
  source_->PlayOneShot(music_.get());  // 1 s: still playing when the short ones have ended
  for (int i = 0; i < 3000; ++i) source_->PlayOneShot(coin_.get(), i % 2 ? 0.5f : 1.f);
  // One long play plus 3000 short ones. The last index, 2999, is odd, hence the volume of 0.5
  // expected for the newest entry.
  EXPECT_EQ(source_->playCount(), 3001);
  EXPECT_GE(source_->plays().size(), 256u);
  EXPECT_LE(source_->plays().size(), 512u);
  EXPECT_FLOAT_EQ(source_->plays().back().volume, 0.5f) << "the last play is the newest";
  // By 0.5 s the 0.25 s coins are over, so only the 1 s clip, started before them all, can keep
  // the source playing.
  AdvanceGameTime(0.5f);
  EXPECT_TRUE(source_->isPlaying()) << "the long one-shot plays on";
  for (int i = 0; i < 3000; ++i) source_->PlayOneShot(coin_.get());
  // This brings the total to 1.1 s, past the end of the long clip; the second batch, started at
  // 0.5 s, ended at 0.75 s.
  AdvanceGameTime(0.6f);
  EXPECT_FALSE(source_->isPlaying()) << "every one-shot has ended";
}

TEST_F(AudioSourceTest, ChangingTheClipOrDisablingTheSourceStopsIt) {
  source_->SetClip(music_.get());
  source_->Play();
  source_->SetClip(coin_.get());
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  source_->SetEnabled(false);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheConfiguredClipAndNothingPlaysWithoutAClip) {
  GameObject* go = Make("jukebox");
  // The object is inactive while the source is added, so the clip is in place before activation
  // starts it.
  go->SetActive(false);
  auto* s = Add<AudioSource>(go);
  s->_clip = music_.get();
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());

  source_->Play();  // no clip
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->playCount(), 0);
  // The comma expression sets the volume and then reads it back, showing 3 clamped to 1; its
  // parentheses keep the macro from seeing an extra argument.
  EXPECT_FLOAT_EQ((source_->SetVolume(3.f), source_->volume()), 1.f);
}

}  // namespace
