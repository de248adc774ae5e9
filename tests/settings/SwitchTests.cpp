/*
 * Checks a settings switch from the click to its effects: the stored preference, the announcements
 * recorded in sounds and vibros, the picture, and the music's volume. MakeSwitch wires a whole
 * switch and wakes it last, so a stored value has to be set before the call. ExpectShows then
 * compares the control, knob and backgrounds with one expected state. Waking announces too, so
 * tests either clear the record before clicking or count that first entry.
 */
#include <gtest/gtest.h>

#include "SettingsTest.h"
#include "common/GameEventHandler.h"
#include "common/SettingsSaver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/AudioSource.h"
#include "settings/AudioManager.h"
#include "settings/CustomToggle.h"

using namespace engine;

namespace {

struct Switch {
  Toggle* toggle = nullptr;
  CustomToggle* custom = nullptr;
  RectTransform* knob = nullptr;
  Image* onBackground = nullptr;
  Image* offBackground = nullptr;
};

class Switches : public settingstest::SettingsTest {
 protected:
  // A switch as the settings window holds it; the toggle control starts as the scene left it.
  Switch MakeSwitch(const std::string& name, const std::string& key, bool controlOn = true) {
    // Built asleep so that CustomToggle wakes at SetActive(true) below, when its parts and its key
    // are already assigned.
    GameObject* go = MakeAsleep(name);
    Switch s;
    s.toggle = Add<Toggle>(go);
    // Written straight to the field before the switch is added, so a test can make the scene's
    // state disagree with the stored one.
    s.toggle->_isOn = controlOn;
    s.knob = Add<RectTransform>(Make("Knob", &go->transform()));
    s.onBackground = Add<Image>(Make("On", &go->transform()));
    s.offBackground = Add<Image>(Make("Off", &go->transform()));
    s.custom = Add<CustomToggle>(go);
    s.custom->_customToggle = s.knob;
    s.custom->_toggleOnBackGround = s.onBackground;
    s.custom->_toggleOffBackGround = s.offBackground;
    s.custom->_settingsValue = key;
    go->SetActive(true);
    return s;
  }

  // Describes a switch at rest: knob at one end, one background opaque, the other clear.
  // Mid-animation these checks fail, so real time has to pass first.
  static void ExpectShows(const Switch& s, bool on) {
    EXPECT_EQ(s.toggle->isOn(), on);
    EXPECT_FLOAT_EQ(s.knob->anchoredPosition().x, on ? CustomToggle::kKnobOnX : CustomToggle::kKnobOffX);
    EXPECT_FLOAT_EQ(s.onBackground->alpha(), on ? 1.f : 0.f);
    EXPECT_FLOAT_EQ(s.offBackground->alpha(), on ? 0.f : 1.f);
  }

  // Level music that is playing, as a level start leaves it.
  AudioSource* PlayingMusic() {
    GameObject* go = MakeAsleep("Music");
    AudioSource* source = Add<AudioSource>(go);
    // With this off, the level start raised below is what starts the tune, and a play count of 1
    // means exactly that start.
    source->_playOnAwake = false;
    source->_loop = true;
    AudioManager* music = Add<AudioManager>(go);
    music->_otherAudio = Clip();
    go->SetActive(true);
    GameEventHandler::RaiseOnLevelStart();
    return source;
  }
};

TEST_F(Switches, AFirstStartShowsBothSwitchesOnAndAnnouncesThem) {
  const Switch sound = MakeSwitch("Sound", SettingsSaver::SOUND);
  const Switch vibro = MakeSwitch("Vibro", SettingsSaver::VIBRO);
  ExpectShows(sound, true);
  ExpectShows(vibro, true);
  EXPECT_EQ(sounds, std::vector<bool>{true});
  EXPECT_EQ(vibros, std::vector<bool>{true});
  EXPECT_FALSE(PlayerPrefs::HasKey(SettingsSaver::SOUND)) << "a first start writes nothing";
  EXPECT_FALSE(PlayerPrefs::HasKey(SettingsSaver::VIBRO));
}

TEST_F(Switches, AStoredOffShowsAtOnceOverTheControlsSceneState) {
  PlayerPrefs::SetInt(SettingsSaver::VIBRO, 0);
  const Switch vibro = MakeSwitch("Vibro", SettingsSaver::VIBRO, /*controlOn=*/true);
  ExpectShows(vibro, false);
  // An empty record would also hold no true, so the next check needs this one to mean something.
  ASSERT_FALSE(vibros.empty());
  EXPECT_EQ(std::count(vibros.begin(), vibros.end(), true), 0) << "never announced as on";
  EXPECT_TRUE(sounds.empty()) << "the vibration switch does not speak for sound";
  EXPECT_EQ(PlayerPrefs::GetInt(SettingsSaver::VIBRO, -1), 0);
}

TEST_F(Switches, SwitchingSoundOffStoresItAndMutesTheMusicAtOnceWithoutStoppingIt) {
  AudioSource* music = PlayingMusic();
  const Switch sound = MakeSwitch("Sound", SettingsSaver::SOUND);
  ASSERT_EQ(music->playCount(), 1);
  // Drops the announcement made on waking; the lists below hold the clicks alone.
  sounds.clear();

  ASSERT_TRUE(sound.toggle->Click());
  EXPECT_EQ(sounds, std::vector<bool>{false});
  EXPECT_EQ(PlayerPrefs::GetInt(SettingsSaver::SOUND, -1), 0);
  // Read straight after the click, with no frame stepped: muting goes through the volume while
  // playback runs on.
  EXPECT_EQ(music->volume(), 0.f);
  EXPECT_TRUE(music->isPlaying());

  ASSERT_TRUE(sound.toggle->Click());
  EXPECT_EQ(sounds, (std::vector<bool>{false, true}));
  EXPECT_EQ(PlayerPrefs::GetInt(SettingsSaver::SOUND, -1), 1);
  EXPECT_EQ(music->volume(), 1.f);
  EXPECT_EQ(music->playCount(), 1) << "the tune goes on, not from the start";
}

TEST_F(Switches, ASwitchAnimatesOnRealTimeWhileTheGameIsPaused) {
  const Switch vibro = MakeSwitch("Vibro", SettingsSaver::VIBRO);
  Time::SetTimeScale(0.f);
  ASSERT_TRUE(vibro.toggle->Click());
  // The value is stored at the click, not when the animation ends.
  EXPECT_EQ(PlayerPrefs::GetInt(SettingsSaver::VIBRO, -1), 0);
  AdvanceRealTime(0.15f);
  // Only a place strictly between the ends is asked for, so the easing curve may change freely.
  const float halfway = vibro.knob->anchoredPosition().x;
  EXPECT_LT(halfway, CustomToggle::kKnobOnX);
  EXPECT_GT(halfway, CustomToggle::kKnobOffX);
  // Flipped back mid-way: it heads for "on" from where it is, and the old animation lets go.
  ASSERT_TRUE(vibro.toggle->Click());
  AdvanceRealTime(0.4f);
  ExpectShows(vibro, true);
  // The first true comes from waking, the other two entries from the clicks.
  EXPECT_EQ(vibros, (std::vector<bool>{true, false, true}));
}

TEST_F(Switches, ADestroyedSwitchNoLongerHearsItsControl) {
  const Switch sound = MakeSwitch("Sound", SettingsSaver::SOUND);
  // Only the component goes; its object and the toggle stay, so the click below still lands.
  Object::Destroy(sound.custom);
  Step();
  sounds.clear();
  ASSERT_TRUE(sound.toggle->Click());
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey(SettingsSaver::SOUND));
}

TEST_F(Switches, ASwitchWithoutItsPartsStillStoresAndAnnounces) {
  GameObject* go = MakeAsleep("Bare");
  auto* custom = Add<CustomToggle>(go);
  custom->_settingsValue = SettingsSaver::SOUND;
  go->SetActive(true);
  // Called directly because this object has no toggle to click.
  custom->OnSwitch(false);
  EXPECT_EQ(PlayerPrefs::GetInt(SettingsSaver::SOUND, -1), 0);
  EXPECT_EQ(sounds, (std::vector<bool>{true, false}));
}

}  // namespace
