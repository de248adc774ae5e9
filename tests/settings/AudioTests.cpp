/*
 * Checks how the music and effects managers react to level events, to the sound switch and to a
 * rival instance. Each test wires a manager on an inactive object, wakes it, raises static events
 * or calls PlaySound, and then reads the clip, volume and play count of its audio source. Both
 * managers are reached through a static instance that the first one to wake holds until it is
 * destroyed. The sound setting acts differently on the two: music keeps playing at volume zero,
 * while an effect such as the coin is not played.
 */
#include <gtest/gtest.h>

#include "SettingsTest.h"
#include "common/GameEventHandler.h"
#include "common/SettingsSaver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/AudioSource.h"
#include "settings/AudioManager.h"
#include "settings/SoundManager.h"

using namespace engine;

namespace {

class Audio : public settingstest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The three tunes are separate objects, so comparing clip pointers tells which one was chosen.
    runner = Clip();
    answer = Clip();
    other = Clip();
  }

  // An AudioManager with the three tunes on a looping source that does not play by itself.
  AudioManager* MakeMusic(const std::string& name = "Music") {
    GameObject* go = MakeAsleep(name);
    AudioSource* source = Add<AudioSource>(go);
    // With play-on-awake off, each counted play comes from the manager. The clips are assigned
    // while the object is inactive, so they are in place when it wakes.
    source->_playOnAwake = false;
    source->_loop = true;
    AudioManager* music = Add<AudioManager>(go);
    music->_runnerAudio = runner;
    music->_answerAudio = answer;
    music->_otherAudio = other;
    go->SetActive(true);
    return music;
  }

  // A SoundManager with a distinct clip per sound type; clipOf[type] is the clip of that type.
  SoundManager* MakeSounds(const std::string& name = "Sounds") {
    GameObject* go = MakeAsleep(name);
    Add<AudioSource>(go)->_playOnAwake = false;
    SoundManager* sm = Add<SoundManager>(go);
    // The order must follow the values of SoundType, because entry i receives the clip that the
    // tests expect for static_cast<SoundType>(i).
    Ref<AudioClip>* fields[] = {&sm->_friendsCatch, &sm->_visitorOff, &sm->_obstacle,  &sm->_wrongFood,
                                &sm->_coin,         &sm->_thingUp,    &sm->_scoreGoal, &sm->_wrongAnswer,
                                &sm->_rightAnswer,  &sm->_finish};
    for (int i = 0; i < 10; ++i) {
      clipOf[i] = Clip(1.f);
      *fields[i] = clipOf[i];
    }
    go->SetActive(true);
    return sm;
  }

  AudioClip* runner = nullptr;
  AudioClip* answer = nullptr;
  AudioClip* other = nullptr;
  // Each MakeSounds() call refills this, so it describes the newest manager.
  AudioClip* clipOf[10] = {};
};

TEST_F(Audio, EachLevelSceneStartsTheMusicOfItsBuildIndex) {
  // Every scene of the list carries its own music object, as the levels do.
  std::vector<BuildEntry> list;
  for (int i = 0; i < 33; ++i) list.push_back({"scene_" + std::to_string(i), [this](Scene) { MakeMusic(); }});
  SetBuildList(std::move(list));
  struct Case {
    int buildIndex;
    AudioClip* expected;
  };
  // The indices jump back and forth, as from 23 to 22, so a tune picked by order of visit would
  // fail.
  const Case cases[] = {{2, runner}, {9, answer}, {23, other}, {22, runner}, {3, answer}, {1, other}, {31, other}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buildIndex);
    LoadNow(c.buildIndex);
    // The old scene's manager has to give up the instance during the load; otherwise the new one
    // would remove itself as a duplicate.
    ASSERT_TRUE(AudioManager::I) << "the new scene's music took over from the old one's";
    AudioSource* source = AudioManager::I->levelMusic().get();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying()) << "nothing before the level starts";
    GameEventHandler::RaiseOnLevelStart();
    EXPECT_EQ(source->clip().get(), c.expected);
    EXPECT_TRUE(source->isPlaying());
  }
}

TEST_F(Audio, MusicForBuildIndexFollowsTheTable) {
  using M = AudioManager::Music;
  for (int i : {2, 5, 6, 7, 8, 13, 14, 18, 22}) EXPECT_EQ(AudioManager::MusicForBuildIndex(i), M::Runner) << i;
  for (int i : {3, 9, 15, 19}) EXPECT_EQ(AudioManager::MusicForBuildIndex(i), M::Answer) << i;
  // -1 and 100 lie outside the build list and still get a defined answer, the same as scenes
  // without a tune of their own.
  for (int i : {-1, 0, 1, 4, 10, 11, 12, 16, 17, 20, 21, 23, 24, 31, 32, 100})
    EXPECT_EQ(AudioManager::MusicForBuildIndex(i), M::Other) << i;
}

TEST_F(Audio, WithSoundOffALevelStillStartsItsMusicSilently) {
  // The setting is stored before the manager wakes, so no switch event is needed for it to apply.
  PlayerPrefs::SetInt(SettingsSaver::SOUND, 0);
  AudioManager* music = MakeMusic();
  AudioSource* source = music->levelMusic().get();
  GameEventHandler::RaiseOnLevelStart();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 0.f);
  // One second of silent play gives the tune a position to keep. A restart on switching the sound
  // on would put time() back to zero and raise the play count to 2.
  AdvanceGameTime(1.f);
  SettingsEventHandler::RaiseOnSwitchSound(true);
  EXPECT_EQ(source->volume(), 1.f);
  EXPECT_EQ(source->playCount(), 1) << "raised, not restarted";
  EXPECT_GT(source->time(), 0.9f);
}

TEST_F(Audio, WithSoundOffEffectsAreSilentButTheFinishSoundIsHeard) {
  PlayerPrefs::SetInt(SettingsSaver::SOUND, 0);
  AudioManager* music = MakeMusic();
  SoundManager* sounds = MakeSounds();
  GameEventHandler::RaiseOnLevelStart();
  SoundManager::I->PlaySound(SoundType::Coin);
  // The effect is skipped rather than muted, hence a count of 0 and not a play at volume zero.
  EXPECT_EQ(sounds->audioSource()->playCount(), 0);

  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_FALSE(music->levelMusic()->isPlaying()) << "the music stops at the finish";
  // The count goes from 0 to 1, so the finish sound is the first and only play on this source.
  ASSERT_EQ(sounds->audioSource()->playCount(), 1);
  EXPECT_EQ(sounds->audioSource()->plays().back().clip.get(), clipOf[static_cast<int>(SoundType::Finish)]);
  EXPECT_TRUE(sounds->audioSource()->isPlaying());
}

TEST_F(Audio, EverySoundTypePlaysItsOwnClipAndReplacesTheLastOne) {
  SoundManager* sounds = MakeSounds();
  AudioSource* source = sounds->audioSource().get();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    sounds->PlaySound(static_cast<SoundType>(i));
    EXPECT_EQ(source->clip().get(), clipOf[i]);
    EXPECT_EQ(source->playCount(), i + 1);
  }
  // These are the values just past either end of 0 to 9. The source must keep the clip of type 9
  // and its ten plays.
  sounds->PlaySound(static_cast<SoundType>(10));
  sounds->PlaySound(static_cast<SoundType>(-1));
  EXPECT_EQ(source->playCount(), 10) << "a value outside the sound types plays nothing";
  EXPECT_EQ(source->clip().get(), clipOf[9]);
}

TEST_F(Audio, ASecondManagerRemovesItselfAndNeverPlays) {
  AudioManager* first = MakeMusic("First");
  SoundManager* firstSounds = MakeSounds("FirstSounds");
  // The second ones arrive in the frame in which the level starts and finishes.
  AudioManager* second = MakeMusic("Second");
  SoundManager* secondSounds = MakeSounds("SecondSounds");
  // The sources are fetched now because the second managers are gone after the next step, while
  // the AudioSource components stay on their objects.
  AudioSource* secondMusic = second->levelMusic().get();
  AudioSource* secondEffects = secondSounds->audioSource().get();
  EXPECT_EQ(AudioManager::I.get(), first);
  EXPECT_EQ(SoundManager::I.get(), firstSounds);
  // No step has run since the second managers woke, so their components still exist. They must
  // already ignore these events, or two tunes would start together.
  GameEventHandler::RaiseOnLevelStart();
  GameEventHandler::RaiseOnLevelFinish();
  EXPECT_EQ(secondMusic->playCount(), 0);
  EXPECT_EQ(secondEffects->playCount(), 0);
  EXPECT_EQ(first->levelMusic()->playCount(), 1);
  EXPECT_EQ(firstSounds->audioSource()->playCount(), 1);

  // Removal of the components completes with this step.
  Step();
  EXPECT_EQ(GameObject::Find("Second")->GetComponent<AudioManager>(), nullptr) << "only the component goes";
  EXPECT_EQ(GameObject::Find("SecondSounds")->GetComponent<SoundManager>(), nullptr);
  EXPECT_NE(GameObject::Find("Second")->GetComponent<AudioSource>(), nullptr);

  // Once the instance is gone, the next one to wake takes its place.
  Object::Destroy(&first->gameObject());
  Object::Destroy(&firstSounds->gameObject());
  Step();
  // The references turn false once their objects are destroyed. The second managers cannot step
  // in, since their components went earlier.
  EXPECT_FALSE(AudioManager::I);
  EXPECT_FALSE(SoundManager::I);
  AudioManager* third = MakeMusic("Third");
  EXPECT_EQ(AudioManager::I.get(), third);
  GameEventHandler::RaiseOnLevelStart();
  EXPECT_EQ(third->levelMusic()->playCount(), 1);
}

TEST_F(Audio, ManagersWithoutTheirPartsDoNothing) {
  GameObject* go = MakeAsleep("Bare");
  // Neither manager gets an audio source or clips, so each event and call below has to cope with
  // empty references.
  Add<AudioManager>(go);
  SoundManager* sm = Add<SoundManager>(go);
  go->SetActive(true);
  GameEventHandler::RaiseOnLevelStart();
  SettingsEventHandler::RaiseOnSwitchSound(false);
  sm->PlaySound(SoundType::Coin);
  GameEventHandler::RaiseOnLevelFinish();
  // The manager still becomes the instance without a source; only its music reference is empty.
  EXPECT_FALSE(AudioManager::I->levelMusic());
  EXPECT_FALSE(sm->audioSource());
}

}  // namespace
