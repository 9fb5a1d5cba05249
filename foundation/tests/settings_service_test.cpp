/*
 * Checks that the settings service keeps three stored flags in step with music, effects and
 * vibration. The fixture composes it with the vibration and audio services over recording haptics,
 * so a switch shows up both as an effect and as a stored value. Bootstrap must run after each
 * start, because the stored flags have no effect until it applies them; a restart keeps the
 * preferences but brings a new mixer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_state_test_support.h"
#include "engine/audio/mixer.h"
#include "foundation/services/audio/audio_service_installer.h"
#include "foundation/services/settings/settings_service.h"
#include "foundation/services/settings/settings_service_installer.h"
#include "foundation/services/vibration/vibration_service.h"
#include "foundation/services/vibration/vibration_service_installer.h"
#include "sdk/testing/recording_haptics.h"

using namespace Services::Settings;
using Sdk::HapticType;

namespace {

class SettingsTest : public FoundationTesting::ServicesFixture {
  protected:
    void SetUp() override {
        Compose([this](Di::Container& c) {
            c.Bind<Sdk::IHaptics>().FromInstance(haptics);
            c.Install<Services::Vibration::VibrationServiceInstaller>();
            c.Install<Services::Audio::AudioServiceInstaller>();
            c.Install<SettingsServiceInstaller>();
        });
    }
    std::shared_ptr<ISettingsService> Settings() { return Resolve<ISettingsService>(); }
    float Volume(const char* parameter) {
        // Starts at a value no test expects, so a read that leaves it unchanged cannot pass for a
        // level of 0 or -80.
        float value = 99.0f;
        EXPECT_TRUE(Resolve<Engine::Audio::AudioMixer>()->GetFloat(parameter, value));
        return value;
    }
    bool Vibrates() {
        // Earlier vibrations are wiped first, so the answer depends on this one alone. A test that
        // needs older recordings must read them before calling this.
        haptics->Clear();
        Resolve<Services::Vibration::IVibrationService>()->Vibrate(HapticType::LightImpact);
        return !haptics->Played().empty();
    }
    std::string Flag(const char* name) {
        // A flag that was not stored gives "-1", which keeps it apart from one stored as off, "0".
        return std::to_string(preferences->GetInt(std::string("SETTINGS/FLAGS/") + name, -1));
    }

    // Held by the fixture, so each composition binds the same recorder and the tests can still
    // read it after a restart.
    std::shared_ptr<Sdk::Testing::RecordingHaptics> haptics =
        std::make_shared<Sdk::Testing::RecordingHaptics>();
};

TEST_F(SettingsTest, AFreshInstallStartsWithEverythingOnAndStoresTheThreeFlags) {
    EXPECT_FALSE(Vibrates());  // nothing vibrates before the settings are applied
    EXPECT_FALSE(preferences->HasKey("SETTINGS/FLAGS/MUSIC"));
    Settings()->Bootstrap();
    EXPECT_EQ(Flag("VIBRATION"), "1");
    EXPECT_EQ(Flag("MUSIC"), "1");
    EXPECT_EQ(Flag("SFX"), "1");
    // Each name is added with a comma before it, hence the leading comma, and the names stand in
    // the order in which the flags were first stored.
    EXPECT_EQ(preferences->GetString("SETTINGS/FLAGS/__dic_keys__"), ",VIBRATION,MUSIC,SFX");
    EXPECT_TRUE(Vibrates());
    EXPECT_EQ(Volume("musicVol"), 0.0f);
    EXPECT_EQ(Volume("sfxVol"), 0.0f);
}

TEST_F(SettingsTest, SwitchesApplyAtOnceAndAgainAfterARestart) {
    Settings()->Bootstrap();
    Settings()->SetMusicStatus(false);
    Settings()->SetVibrationStatus(false);
    EXPECT_EQ(Volume("musicVol"), -80.0f);
    EXPECT_EQ(Volume("sfxVol"), 0.0f);
    EXPECT_FALSE(Vibrates());
    EXPECT_FALSE(Settings()->GetMusicStatus());
    EXPECT_EQ(Flag("MUSIC"), "0");

    Restart();
    EXPECT_EQ(Volume("musicVol"), 0.0f);  // a new mixer, before the settings apply
    Settings()->Bootstrap();
    EXPECT_EQ(Volume("musicVol"), -80.0f);
    EXPECT_EQ(Volume("sfxVol"), 0.0f);
    EXPECT_FALSE(Vibrates());
    EXPECT_TRUE(Settings()->GetSFXStatus());

    // Writes the preference directly, past the service, so the flag is already off when the next
    // Bootstrap reads it.
    preferences->SetInt("SETTINGS/FLAGS/SFX", 0);  // off before start
    Restart();
    Settings()->Bootstrap();
    EXPECT_EQ(Volume("sfxVol"), -80.0f);
    Settings()->SetSFXStatus(true);
    Settings()->SetVibrationStatus(true);
    EXPECT_EQ(Volume("sfxVol"), 0.0f);
    EXPECT_TRUE(Vibrates());
}

// Records each level with the flag stored at that moment.
class OrderAudio final : public Services::Audio::IAudioService {
  public:
    explicit OrderAudio(std::shared_ptr<Engine::IPreferences> store) : _store(std::move(store)) {}
    void SetMusicLevel(float level) override { calls.push_back("music " + Describe(level, "MUSIC")); }
    void SetSFXLevel(float level) override { calls.push_back("sfx " + Describe(level, "SFX")); }
    std::vector<std::string> calls;

  private:
    // Reads the flag during the call, so the text shows which came first, the level or the store.
    // Level 1 with no music flag stored gives "music 1 stored -1".
    std::string Describe(float level, const std::string& flag) {
        return std::to_string(static_cast<int>(level)) + " stored " +
               std::to_string(_store->GetInt("SETTINGS/FLAGS/" + flag, -1));
    }
    std::shared_ptr<Engine::IPreferences> _store;
};

TEST_F(SettingsTest, TheLevelIsAppliedBeforeTheFlagIsStored) {
    auto audio = std::make_shared<OrderAudio>(preferences);
    // Composes anew over what SetUp made, this time binding the recording audio in place of the
    // audio installer.
    Compose([this, audio](Di::Container& c) {
        c.Bind<Sdk::IHaptics>().FromInstance(haptics);
        c.Install<Services::Vibration::VibrationServiceInstaller>();
        c.Bind<Services::Audio::IAudioService>().FromInstance(audio);
        c.Install<SettingsServiceInstaller>();
    });
    Settings()->Bootstrap();
    Settings()->SetMusicStatus(false);
    Settings()->SetMusicStatus(true);
    // Bootstrap applies level 1 while no flag exists (-1). Switching off applies 0 while 1 is
    // still stored, and switching on applies 1 while 0 is still stored. Storing first would make
    // the two numbers in each entry agree.
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"music 1 stored -1", "sfx 1 stored -1",
                                                      "music 0 stored 1", "music 1 stored 0"}));
}

}  // namespace
