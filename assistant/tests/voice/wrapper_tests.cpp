/*
 * Checks which voice, the relay's or the device's, speaks a reply, and how often each is asked for
 * one. A wrapper is built over a scripted remote flag and the loopback relay's address; the test
 * prepares a reply, plays it on the fixture's source and tells the voices apart by the name of the
 * clip being played. Further tests cover clearing clips made ahead, playing ready clips, the path
 * through the speech bridge and the container binding.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "assistant/voice/text_to_speech_player_wrapper.h"
#include "assistant/voice/text_to_speech_player_wrapper_installer.h"
#include "device_voice_support.h"
#include "di/container.h"
#include "engine/storage/app_settings.h"
#include "foundation/testing/scripted_remote_config.h"
#include "speech/testing/scripted_speech_plugin.h"

namespace VoiceTest {
namespace {

using Services::RemoteConfig::Testing::ScriptedRemoteConfig;
using Voice::TextToSpeechPlayerWrapper;

class WrapperTest : public RelayVoiceTest {
  protected:
    WrapperTest() {
        // Only this path is routed, so the cases that ask for "missing.mp3" get a failed fetch,
        // which still counts as a request.
        Serve("/relay/voice/ok.mp3", 0.3);
        settings->Set(Engine::SettingKeys::RelayApiKey, kKey);
    }

    std::shared_ptr<TextToSpeechPlayerWrapper> Wrapper(bool onServer) {
        // The configuration object is shared by the rows of a test, so both values are written
        // again before each wrapper is made.
        config->values["isSpeechSynthesizedOnServer"] = Services::RemoteConfig::ParameterVariant(onServer);
        config->values["apiServerUrl"] = Services::RemoteConfig::ParameterVariant(Base());
        auto wrapper = std::make_shared<TextToSpeechPlayerWrapper>(config, settings);
        wrapper->Initialize(synthesis.Call());
        wrapper->SetAudioSource(source);
        return wrapper;
    }
    // The voice that spoke: "server", "device" or "none".
    std::string Spoken(TextToSpeechPlayerWrapper& wrapper, const std::shared_ptr<Response>& reply) {
        // Stays "none" when the play ends without a single loudness report, which is how a failed
        // voice shows. The callback writes to this local by reference; that holds because Settle
        // returns only after the play has ended.
        std::string voice = "none";
        Settle(wrapper.Play(reply, {}, [&](float) {
            // The device's clips are named after their files.
            voice = source->Clip()->Name().ends_with("_voice") ? "device" : "server";
        }));
        return voice;
    }

    std::shared_ptr<ScriptedRemoteConfig> config = std::make_shared<ScriptedRemoteConfig>();
    std::shared_ptr<Engine::AppSettings> settings = std::make_shared<Engine::AppSettings>();
    FakeSynthesis synthesis;
};

TEST_F(WrapperTest, TheReplyIsSpokenByThePlayerThatPreparedIt) {
    struct Case {
        const char* name;
        bool onServer;
        bool ahead;  // prepared ahead of time rather than as it comes
        const char* clipPath;
        const char* voice;
        std::size_t fetches;
        std::size_t syntheses;
    };
    const Case cases[] = {
        {"server voice", true, false, "/voice/ok.mp3", "server", 1, 0},
        // The relay's voice failed; the device's was made in its place and is the one to play.
        {"server voice failed", true, false, "/voice/missing.mp3", "device", 1, 1},
        {"device voice", false, false, "/voice/ok.mp3", "device", 0, 1},
        {"server voice ahead", true, true, "/voice/ok.mp3", "server", 1, 0},
        {"device voice ahead", false, true, "/voice/ok.mp3", "device", 0, 1},
        // Ahead of time there is no fallback; playing tries the relay once more.
        {"server voice ahead failed", true, true, "/voice/missing.mp3", "none", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The relay and the synthesis keep counting through the whole table, so each row compares
        // differences, not totals.
        const auto fetchesBefore = relay.RequestCount();
        const auto synthesesBefore = synthesis.spoken.size();
        auto wrapper = Wrapper(c.onServer);
        // The row's name goes into the text, so each row has a reply of its own to synthesize.
        const auto reply = Reply(std::string("Hello from ") + c.name, c.clipPath);
        // In "server voice failed", Prepare makes one failed fetch and then one synthesis, and the
        // device's clip plays. In "server voice ahead failed", PrepareTemporaryFile makes one
        // failed fetch, Play makes the second, and nothing is heard.
        Settle(c.ahead ? wrapper->PrepareTemporaryFile(reply, {}) : wrapper->Prepare(reply, {}));
        EXPECT_EQ(Spoken(*wrapper, reply), c.voice);
        EXPECT_EQ(relay.RequestCount() - fetchesBefore, c.fetches);
        EXPECT_EQ(synthesis.spoken.size() - synthesesBefore, c.syntheses);
    }
}

TEST_F(WrapperTest, ClearingForgetsTheClipsPreparedAhead) {
    auto wrapper = Wrapper(false);
    const auto reply = Reply("Hi!");
    Settle(wrapper->PrepareTemporaryFile(reply, {}));
    wrapper->ClearTemporaryClips();
    // From here on this text cannot be synthesized. A clip still held from the preparation would
    // play and give "device", so "none" shows that it was dropped.
    synthesis.failing.insert("Hi!");
    EXPECT_EQ(Spoken(*wrapper, reply), "none") << "made again, and this time it failed";
}

TEST_F(WrapperTest, ReadyClipsPlayThroughThePrerecordedPlayer) {
    auto wrapper = Wrapper(true);
    Reports reports;
    Settle(wrapper->Play(Constant(0.25f, 0.3f, "greeting"), {}, reports.Callback()));
    // The loudness reported is twice the clip's constant sample: 0.25 gives 0.5. The server voice
    // is switched on, yet a ready clip causes no request.
    EXPECT_NEAR(reports.Max(), 0.5f, 1e-3);
    EXPECT_EQ(relay.RequestCount(), 0u);
}

TEST_F(WrapperTest, TheDeviceVoiceIsMadeThroughTheSynthesisBridge) {
    StorageTesting::TempDir cache;
    std::filesystem::create_directories(cache.Path() / "speech");
    auto plugin = std::make_shared<Speech::Testing::ScriptedSpeechPlugin>();
    // Installed before the wrapper takes the speech instance. Being declared earlier, the scope
    // and the directory also outlive the wrapper, which is destroyed first.
    Speech::SpeechPluginBridge::Scope installed{plugin, cache.Path()};
    const auto file = cache.Path() / "speech" / "speech.wav";
    // The scripted plugin only announces this file, so the tone has to be on disk before the
    // synthesis is asked for.
    WriteTone(file);
    plugin->OnNextCall("OnSynthesizeSpeech", {Speech::Testing::Synthesis("onSynthesizeSpeech", file.string()),
                                              Speech::Testing::Synthesis("onDone", "")});
    config->values["isSpeechSynthesizedOnServer"] = Services::RemoteConfig::ParameterVariant(false);
    auto wrapper = std::make_shared<TextToSpeechPlayerWrapper>(config, settings);
    wrapper->Initialize(Services::TextSpeech::TextToSpeech::Instance());
    wrapper->SetAudioSource(source);

    const auto reply = Reply("Hello!");
    Settle(wrapper->Prepare(reply, {}));
    Reports reports;
    Settle(wrapper->Play(reply, {}, reports.Callback()));
    EXPECT_NEAR(reports.Max(), 0.5f, 1e-3);
    // Preparing leaves the clip's location in the reply itself, as a file URL.
    EXPECT_TRUE(reply->ClipPath.starts_with("file://")) << reply->ClipPath;
    EXPECT_EQ(plugin->CallsOf("OnSynthesizeSpeech").size(), 1u);
}

TEST_F(WrapperTest, TheInstallerBindsOneWrapperToItsInterfaceAndItself) {
    auto container = Di::Container::Create();
    container->BindInstance<Services::RemoteConfig::IRemoteConfigService>(config);
    container->BindInstance(settings);
    container->Install<Voice::TextToSpeechPlayerWrapperInstaller>();
    container->Initialize();
    // The same object must come back for both types; with two, a clip prepared through one would
    // be unknown to the other.
    EXPECT_EQ(container->Resolve<Voice::ITextToSpeechPlayerWrapper>(),
              container->Resolve<TextToSpeechPlayerWrapper>());
}

}  // namespace
}  // namespace VoiceTest
