/*
 * Checks a mixer's named groups, the parameters that expose their volumes, and the decibel
 * arithmetic along a group's path to the master. The tests share a fixture of three groups, with
 * UI beneath SFX, and change volumes through either the parameter or the authored value. A set
 * parameter hides the authored value until it is cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/mixer.h"
#include "engine/exceptions.h"

using Engine::Audio::AudioMixer;

namespace {

// The groups are references into the mixer, so the mixer must be declared before them. The member
// initialisers run before the constructor's body, which is why the body can already expose music
// and sfx.
class AudioMixerTest : public ::testing::Test {
  protected:
    AudioMixerTest() {
        mixer.ExposeVolume("musicVol", music);
        mixer.ExposeVolume("sfxVol", sfx);
    }
    AudioMixer mixer{"MasterMixer"};
    Engine::Audio::AudioMixerGroup& music = mixer.AddGroup("Music");
    Engine::Audio::AudioMixerGroup& sfx = mixer.AddGroup("SFX");
    Engine::Audio::AudioMixerGroup& ui = mixer.AddGroup("UI", &sfx);
};

TEST_F(AudioMixerTest, ExposedParametersSetReadAndClearTheirGroupOnly) {
    float value = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("musicVol", value));
    EXPECT_EQ(value, 0.0f);

    ASSERT_TRUE(mixer.SetFloat("musicVol", -40.0f));
    EXPECT_EQ(music.Volume(), -40.0f);
    EXPECT_EQ(sfx.Volume(), 0.0f);
    mixer.GetFloat("musicVol", value);
    EXPECT_EQ(value, -40.0f);

    music.SetAuthoredVolume(-6.0f);
    EXPECT_EQ(music.Volume(), -40.0f);  // a set parameter wins over the authored value
    ASSERT_TRUE(mixer.ClearFloat("musicVol"));
    EXPECT_EQ(music.Volume(), -6.0f);
}

TEST_F(AudioMixerTest, UnknownParametersChangeNothing) {
    float value = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("masterVol", -10.0f));
    EXPECT_FALSE(mixer.GetFloat("MusicVol", value));  // names are case-sensitive
    EXPECT_FALSE(mixer.ClearFloat(""));
    // A failed GetFloat leaves the caller's variable as it was.
    EXPECT_EQ(value, 7.0f);
    for (const auto& group : mixer.Groups()) EXPECT_EQ(group->Volume(), 0.0f) << group->Name();
}

TEST_F(AudioMixerTest, ValuesAreClampedAndNonNumbersRefused) {
    mixer.SetFloat("sfxVol", -200.0f);
    EXPECT_EQ(sfx.Volume(), AudioMixer::MinVolume);
    mixer.SetFloat("sfxVol", 45.0f);
    EXPECT_EQ(sfx.Volume(), AudioMixer::MaxVolume);
    EXPECT_THROW(mixer.SetFloat("sfxVol", std::numeric_limits<float>::quiet_NaN()),
                 System::ArgumentException);
    // Infinity is refused like NaN, not clamped to the maximum, and a refused call keeps the
    // volume set before it.
    EXPECT_THROW(mixer.SetFloat("sfxVol", std::numeric_limits<float>::infinity()), System::ArgumentException);
    EXPECT_EQ(sfx.Volume(), AudioMixer::MaxVolume);
}

TEST_F(AudioMixerTest, PathVolumeAddsTheParentsAndSilenceIsZeroGain) {
    mixer.SetFloat("sfxVol", -20.0f);
    ui.SetAuthoredVolume(-6.0f);
    mixer.Master().SetAuthoredVolume(-3.0f);
    // The path is UI, SFX, Master: -6 - 20 - 3 = -29 dB.
    EXPECT_FLOAT_EQ(mixer.PathVolume(ui), -29.0f);
    mixer.SetFloat("sfxVol", -80.0f);
    // The plain sum would be -80 - 6 - 3 = -89 dB, and the path volume stops at the minimum.
    EXPECT_EQ(mixer.PathVolume(ui), AudioMixer::MinVolume);

    // The minimum maps to exactly zero, which the formula 10^(dB/20) alone would not give. At -20
    // dB that formula gives 0.1.
    EXPECT_EQ(AudioMixer::DecibelsToLinear(AudioMixer::MinVolume), 0.0f);
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(0.0f), 1.0f);
    EXPECT_NEAR(AudioMixer::DecibelsToLinear(-20.0f), 0.1f, 1e-6f);
}

TEST_F(AudioMixerTest, StructureErrorsNameWhatIsWrong) {
    AudioMixer other("Other");
    auto& foreign = other.AddGroup("Voice");
    // Returns the exception's text, or a text that contains none of the expected parts, so an
    // action that does not throw fails its check. An exception of another type escapes and fails
    // the test.
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const System::ArgumentException& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_NE(message([&] { mixer.AddGroup("Music"); }).find("already has a group \"Music\""),
              std::string::npos);
    EXPECT_NE(message([&] { mixer.AddGroup("Child", &foreign); }).find("mixer \"Other\""), std::string::npos);
    EXPECT_NE(message([&] { mixer.ExposeVolume("musicVol", sfx); }).find("already exposes"),
              std::string::npos);
    EXPECT_NE(message([&] { mixer.ExposeVolume("voiceVol", foreign); }).find("mixer \"Other\""),
              std::string::npos);
    EXPECT_EQ(mixer.FindGroup("UI")->Parent(), &sfx);
    EXPECT_EQ(mixer.FindGroup("Music")->Parent(), &mixer.Master());
    // The refused calls above must leave no trace in the list of parameters.
    EXPECT_EQ(mixer.ExposedParameters(), (std::vector<std::string>{"musicVol", "sfxVol"}));
}

}  // namespace
