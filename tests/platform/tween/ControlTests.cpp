#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTest.h"

namespace {

using namespace engine;
using tweentest::ExpectVec;
using tweentest::TweenTest;

class Control : public TweenTest {
 protected:
  float v = 0;
  int completes = 0, kills = 0;
  tween::Tween Counted(float end = 1.f, float d = 1.f) {
    return tween::To([this] { return v; }, [this](float x) { v = x; }, end, d)
        .SetEase(tween::Ease::Linear)
        .OnComplete([this] { ++completes; })
        .OnKill([this] { ++kills; });
  }
};

TEST_F(Control, PausePlayAndAHandleThatOutlivesItsTween) {
  tween::Tween t = Counted();
  tween::Tween copy = t;
  Play(0.25f);
  t.Pause();
  EXPECT_TRUE(copy.IsActive());
  EXPECT_FALSE(copy.IsPlaying());
  Play(0.5f);
  EXPECT_FLOAT_EQ(v, 0.25f);
  copy.Play();
  Play(0.75f);
  EXPECT_FLOAT_EQ(v, 1.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(copy.IsPlaying());
  // Every call on a finished tween's handle does nothing.
  copy.SetEase(tween::Ease::InQuad).Play().Kill();
  copy.Complete();
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  // A new tween reusing the slot is not the old handle's.
  tween::Tween next = Counted();
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(next.IsActive());
  EXPECT_FALSE(t == next);
}

TEST_F(Control, KillCompleteAndRestart) {
  tween::Tween a = Counted();
  Play(0.25f);
  a.Kill();
  EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);

  tween::Tween b = Counted(2.f);
  Play(0.25f);
  b.Kill(true);  // jumps to the end first
  EXPECT_FLOAT_EQ(v, 2.f);
  EXPECT_EQ(completes, 1);

  tween::Tween c = Counted(3.f).SetAutoKill(false);
  c.Complete();
  EXPECT_FLOAT_EQ(v, 3.f);
  EXPECT_TRUE(c.IsActive());
  EXPECT_TRUE(c.IsComplete());
  c.Restart();  // from the start value it read before
  Play(0.5f);
  EXPECT_FLOAT_EQ(v, 2.5f);
  c.Rewind();
  EXPECT_FLOAT_EQ(v, 2.f);
  EXPECT_FALSE(c.IsPlaying());
}

TEST_F(Control, CompleteRunsTheRestOfASequenceInOrder) {
  std::vector<std::string> log;
  float w = 0;
  tween::Sequence s = tween::Sequence::Create();
  s.Append(Counted(1, 1))
      .AppendCallback([&] { log.push_back("mid v=" + std::to_string(static_cast<int>(v))); })
      .Append(tween::To([&] { return w; }, [&](float x) { w = x; }, 5.f, 1.f))
      .OnComplete([&] { log.push_back("done"); });
  Play(0.25f);
  s.Complete();
  EXPECT_FLOAT_EQ(v, 1.f);
  EXPECT_FLOAT_EQ(w, 5.f);
  EXPECT_EQ(log, (std::vector<std::string>{"mid v=1", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Control, KillAllAndCompleteAll) {
  float a = 0, b = 0;
  tween::To([&] { return a; }, [&](float x) { a = x; }, 1.f, 1.f);
  tween::To([&] { return b; }, [&](float x) { b = x; }, 1.f, 1.f).SetLoops(-1, tween::LoopType::Yoyo);
  Counted();
  Play(0.25f);
  EXPECT_EQ(tween::CompleteAll(), 3);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_FLOAT_EQ(b, 1.f);  // the endless one ends its current loop
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tween::ActiveTweenCount(), 0);

  v = 0;
  float c = 0;
  tween::To([&] { return c; }, [&](float x) { c = x; }, 1.f, 1.f).SetEase(tween::Ease::Linear);
  tween::Sequence::Create().Append(Counted()).AppendInterval(2);
  Play(0.25f);
  EXPECT_EQ(tween::KillAll(), 2);
  EXPECT_EQ(kills, 1 + 1);  // the one completed above, then the nested one killed with its sequence
  Play(1.f);
  EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_FLOAT_EQ(c, 0.25f);
  EXPECT_EQ(tween::ActiveTweenCount(), 0);
}

TEST_F(Control, KillTweensOfOneTargetOnly) {
  Transform& a = Make("a")->transform();
  Transform& b = Make("b")->transform();
  tween::DOMove(a, {1, 0, 0}, 1.f);
  tween::DOScale(a, 2.f, 1.f);
  tween::Tween other = tween::DOMove(b, {1, 0, 0}, 1.f);
  tween::Tween widget = Counted().SetTarget(&b.gameObject());
  EXPECT_TRUE(tween::IsTweening(a));
  EXPECT_EQ(tween::PauseTweensOf(b.gameObject()), 1);
  EXPECT_FALSE(widget.IsPlaying());
  EXPECT_EQ(tween::KillTweensOf(a), 2);
  EXPECT_FALSE(tween::IsTweening(a));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(tween::KillTweensOf(b.gameObject(), true), 1);
  EXPECT_FLOAT_EQ(v, 1.f);
  EXPECT_TRUE(other.IsActive());
}

TEST_F(Control, DestroyedTargetStopsQuietly) {
  GameObject* go = Make("coin");
  int sets = 0;
  tween::Tween t = tween::To([] { return 0.f; }, [&](float) { ++sets; }, 1.f, 1.f).SetTarget(go).OnComplete([&] {
    ++completes;
  });
  tween::Tween move = tween::DOMove(go->transform(), {5, 0, 0}, 1.f);
  Play(0.25f);
  const int before = sets;
  Object::Destroy(go);
  Play(0.25f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(sets, before + 1);  // the frame of Destroy still sees the object
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(Control, DestroyedTargetMidSequenceDropsOutAndTheRestGoesOn) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  std::vector<std::string> log_;
  tween::Sequence s = tween::Sequence::Create();
  s.Append(tween::DOMove(a->transform(), {1, 0, 0}, 0.5f))
      .Append(tween::DOMove(b->transform(), {1, 0, 0}, 0.5f).OnComplete([&] { log_.push_back("b done"); }))
      .Join(tween::DOScale(a->transform(), 2.f, 1.f))
      .AppendCallback([&] { log_.push_back("after"); })
      .OnComplete([&] { log_.push_back("done"); });
  Play(0.75f);
  Object::DestroyImmediate(b);
  Play(1.f);
  EXPECT_EQ(log_, (std::vector<std::string>{"after", "done"}));
  ExpectVec(a->transform().localScale(), {2, 2, 2});
  EXPECT_EQ(log().Count(LogLevel::Error), 0);

  // A sequence whose own target goes stops as a whole.
  GameObject* owner = Make("owner");
  int done = 0;
  tween::Sequence t = tween::Sequence::Create();
  t.Append(Counted(1, 1)).AppendCallback([&] { ++done; }).SetTarget(owner);
  Play(0.25f);
  Object::DestroyImmediate(owner);
  Play(1.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(done, 0);
}

TEST_F(Control, TweensThatCanNeverPlayAgainGoWhenTheirTargetsDo) {
  // Paused, and completed but kept: both held their target's tween for ever.
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused" : "kept after completing");
    GameObject* go = Make("coin");
    int kills = 0;
    tween::Tween t = tween::DOMove(go->transform(), {1, 0, 0}, 0.25f).SetAutoKill(false).OnKill([&] { ++kills; });
    if (paused) t.Pause();
    Play(0.5f);
    ASSERT_TRUE(t.IsActive());
    Object::Destroy(go);
    Play(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tween::ActiveTweenCount(), 0);
  }
  // An endless sequence without a target of its own ends once every tween in it lost its target;
  // one of callbacks only goes on.
  GameObject* a = Make("a");
  int kills = 0, ticks = 0;
  tween::Sequence s = tween::Sequence::Create();
  s.Append(tween::DOMove(a->transform(), {1, 0, 0}, 0.25f)).SetLoops(-1).OnKill([&] { ++kills; });
  tween::Sequence clock = tween::Sequence::Create();
  clock.AppendInterval(0.25f).AppendCallback([&] { ++ticks; }).SetLoops(-1);
  Play(0.5f);
  Object::Destroy(a);
  Play(0.5f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(clock.IsActive());
  const int before = ticks;
  Play(0.5f);
  EXPECT_GT(ticks, before);
}

TEST_F(Control, CallbacksMayKillEverythingOrThrow) {
  float w = 0;
  tween::Sequence s = tween::Sequence::Create();
  s.Append(Counted(1, 0.25f))
      .AppendCallback([] { tween::KillAll(); })
      .Append(tween::To([&] { return w; }, [&](float x) { w = x; }, 1.f, 1.f));
  tween::DelayedCall(0.125f, [] { throw std::runtime_error("boom"); });
  Play(1.f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FLOAT_EQ(w, 0.f);
  EXPECT_TRUE(log().Contains("tween OnComplete callback threw: boom"));
}

// A tween running well inside a loop is advanced in a shorter way; whatever is done to it between
// two updates (a new ease, a pause, a play, a kill) still counts at the next one, and OnUpdate runs
// at every update all the same.
TEST_F(Control, ChangesBetweenUpdatesOfARunningTweenCountAtTheNextOne) {
  int updates = 0;
  tween::Tween t = Counted(10.f, 4.f).OnUpdate([&] { ++updates; });
  Play(1.f);
  EXPECT_EQ(updates, 8);
  EXPECT_FLOAT_EQ(v, 2.5f);

  t.SetEase(tween::Ease::InQuad);
  Play(kDt);
  EXPECT_FLOAT_EQ(v, 10.f * (1.125f / 4.f) * (1.125f / 4.f));

  t.Pause();
  Play(0.5f);
  EXPECT_EQ(updates, 9);
  t.SetEase(tween::Ease::Linear).Play();
  Play(kDt);
  EXPECT_EQ(updates, 10);
  EXPECT_FLOAT_EQ(v, 10.f * 1.25f / 4.f);

  t.Kill();
  Play(0.5f);
  EXPECT_EQ(updates, 10);
  EXPECT_FLOAT_EQ(v, 10.f * 1.25f / 4.f);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
}

// A setter or OnUpdate is the caller's code, run in the middle of the update: it may kill its own
// tween or make many new ones (the list of tweens grows under the update).
TEST_F(Control, CodeRunByARunningTweenMayKillItOrMakeMoreTweens) {
  float a = 0, b = 0;
  int made = 0;
  tween::Tween self;
  self = tween::To([&] { return a; },
                   [&](float x) {
                     a = x;
                     if (x >= 0.5f) self.Kill();
                   },
                   1.f, 1.f)
             .SetEase(tween::Ease::Linear);
  tween::To([&] { return b; }, [&](float x) { b = x; }, 1.f, 1.f).SetEase(tween::Ease::Linear).OnUpdate([&] {
    for (int i = 0; i < 100; ++i) tween::To([] { return 0.f; }, [](float) {}, 1.f, 10.f);
    made += 100;
  });
  Play(0.75f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.75f);
  EXPECT_EQ(tween::ActiveTweenCount(), 1 + made);
}

#ifndef NDEBUG
// What outlives the scenes at shutdown is named in a debug build: a callback left on a hub by a
// component that never unsubscribed, and an endless tween that no target can end. What ends by
// itself (a finite tween, a tween whose target goes, a callback taken back) is not reported.
engine::Event<int> g_leakHub;
struct Forgetful : Component {
  void OnEnable() override { g_leakHub.Subscribe(this, &Forgetful::Heard); }
  void Heard(int) {}
};
struct Tidy : Component {
  void OnEnable() override { g_leakHub.Subscribe(this, &Tidy::Heard); }
  void OnDisable() override { g_leakHub.Unsubscribe(this, &Tidy::Heard); }
  void Heard(int) {}
};

TEST_F(Control, ShutdownNamesTheCallbacksAndEndlessTweensThatOutlivedTheirScenes) {
  GameObject* parent = Make("Shelf");
  Make("Forgetful", &parent->transform())->AddComponent<Forgetful>();
  Make("Tidy")->AddComponent<Tidy>();
  tween::Sequence::Create().AppendInterval(1.f).SetLoops(-1);
  tween::To([this] { return v; }, [this](float x) { v = x; }, 1.f, 5.f);
  tween::DOMoveX(Make("Mover")->transform(), 3.f, 1.f).SetLoops(-1);
  Step();
  log().Clear();
  Restart();
  const std::vector<std::string> texts = log().texts();
  EXPECT_EQ(log().Count("things outlived their scenes"), 1);
  EXPECT_EQ(log().Count("a callback of "), 1);
  EXPECT_EQ(log().Count("Forgetful on 'Shelf/Forgetful'"), 1);
  EXPECT_EQ(log().Count("Tidy"), 0);
  EXPECT_EQ(log().Count("an endless sequence without a target"), 1);
  EXPECT_EQ(log().Count("an endless tween"), 0) << "the mover's tween ends with its target";
  g_leakHub.Clear();
}
#endif

}  // namespace
