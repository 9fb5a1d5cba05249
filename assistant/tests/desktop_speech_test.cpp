// The bridges over the desktop plugin's real engines: a reply spoken into a WAV file in the cache
// folder, and the recogniser's error paths with the typed line that always works.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/speech/speech_to_text.h"
#include "assistant/speech/text_to_speech.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "engine/exceptions.h"
#include "engine/objects/scene_registry.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "speech/desktop_speech_plugin.h"

namespace Services::TextSpeech {
namespace {

// Runs the two speech bridges over the desktop plugin instead of a script. The fixture installs
// the plugin over a fresh cache folder before it takes the bridges' shared instances. Its
// listeners write final results and errors as tagged strings into one list, so a comparison checks
// their text and their order together. Outcomes are read only after the virtual loop has run.
class DesktopSpeechTest : public ::testing::Test {
  protected:
    DesktopSpeechTest() {
        stt.onResultCallback.Add([this](std::string text) { heard.push_back("final:" + text); });
        stt.onErrorCallback.Add([this](std::string text, int code) {
            heard.push_back("error:" + text + ":" + std::to_string(code));
        });
    }

    static Speech::DesktopSpeechOptions Options(const std::filesystem::path& cache) {
        Speech::DesktopSpeechOptions options;
        options.cacheFolder = cache;
        // The opener throws, so recognition takes the same failure path whether or not the machine
        // has a microphone.
        options.openMicrophone = []() -> std::unique_ptr<Engine::Audio::ICaptureDevice> {
            throw System::Exception("no capture device");
        };
        return options;
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    StorageTesting::TempDir cache;
    // Members are built in declaration order: the folder must exist before the options read its
    // path, and the plugin before the scope installs it.
    std::shared_ptr<Speech::DesktopSpeechPlugin> plugin =
        std::make_shared<Speech::DesktopSpeechPlugin>(Options(cache.Path()));
    Speech::SpeechPluginBridge::Scope installed{plugin, cache.Path()};
    SpeechToText& stt = SpeechToText::Instance();
    TextToSpeech& tts = TextToSpeech::Instance();
    std::vector<std::string> heard;
};

TEST_F(DesktopSpeechTest, AReplyIsSpokenIntoAWavFileInTheCacheFolder) {
    tts.Setting("ru-RU", 1.0f, 1.0f);
    auto task = tts.SynthesizeSpeechAsync("Привет! Давай поиграем.");
    // The engine is waited for first, then the loop turns until the task is complete, so the
    // result is not read early.
    plugin->WaitForSynthesis();
    loop.RunUntil([&] { return task.IsCompleted(); });
    auto file = task.GetResult();
    ASSERT_TRUE(file);
    // canonical resolves links, so a temporary folder reached through one still compares equal. It
    // throws for a missing path, so the speech folder must exist by now.
    EXPECT_EQ(file->Path().parent_path(), std::filesystem::canonical(cache.Path() / "speech"));
    EXPECT_GT(Engine::Audio::Wav::Load(file->Path())->Length(), 0.5f);
}

TEST_F(DesktopSpeechTest, ACultureWithoutARecognitionModelSaysSoAndTypingStillWorks) {
    stt.Setting("ru-RU");
    stt.StartRecording();
    plugin->DeliverTypedLine("привет");
    loop.RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"error:Client side error:5", "final:привет"}));
}

TEST_F(DesktopSpeechTest, NoMicrophoneIsAnAudioError) {
    stt.Setting("en-US");
    stt.StartRecording();
    stt.StopRecording();  // joins the listening thread, which has given up by then
    loop.RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"error:Audio recording error:3"}));
}

}  // namespace
}  // namespace Services::TextSpeech
