// The pet speaking in the composed app: a reply voiced through the app's voice front opens the
// pet's jaw on its face while the voice plays, and the jaw closes when it has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app_test_world.h"
#include "assistant/speech/text_to_speech.h"
#include "assistant/voice/text_to_speech_player_wrapper.h"
#include "di/scene_loader.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav.h"
#include "engine/scenes/scene_manager.h"
#include "main_scene_probes.h"
#include "pet/reactions/i_reactions_view.h"
#include "pet/reactions/talking_mouth.h"

namespace AppTest {
namespace {

namespace Voice = UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer;
using Game::Mooble::View::Reactions::TalkingMouth;

// Plays a synthesised reply through the voice wrapper and compares how far the pet's jaw opens
// before, during and after it. The fixture's Speak supplies the sound file, the wrapper plays it,
// and TalkingMouth hands the wrapper a loudness callback and moves the jaw through the reactions
// view. Preparation has to finish before playback starts, so that the short measuring window falls
// on the voice itself.
class AppPetVoice : public AppWorld {
  protected:
    // The device's voice, as the synthesis bridge hands it over: half a second of a steady tone.
    Async::Task<std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech>> Speak(std::string) {
        // 11025 mono samples at 22050 per second last 0.5 s; the words asked for do not change the
        // clip.
        auto clip = Engine::AudioClip::Create("tone", 11025, 1, 22050, false);
        clip->SetData(std::vector<float>(11025, 0.25f), 0);
        const auto bytes = Engine::Audio::Wav::Encode(*clip);
        const auto file = folder.Path() / "0_voice.wav";
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before its path is handed over.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        co_return std::make_shared<Services::TextSpeech::SynthesizedSpeech>(file);
    }

    Engine::Audio::AudioEngine audio{loop.Loop(), std::make_unique<Engine::Audio::NullAudioDevice>()};
};

TEST_F(AppPetVoice, ASpokenReplyOpensThePetsJawWhileItsVoicePlays) {
    StartWithThePet();
    auto* scene = Engine::SceneManager::GetSceneByName("Main");
    ASSERT_NE(scene, nullptr);
    auto reactions =
        Di::SceneContext::Of(*scene).ContainerPtr()->Resolve<Game::Mooble::View::Reactions::IReactionsView>();
    auto wrapper = app->Container().Resolve<Voice::TextToSpeechPlayerWrapper>();
    wrapper->Initialize(Voice::Generic::LocalTextToSpeechPlayer::Synthesize(
        [this](std::string text) { return Speak(std::move(text)); }));
    wrapper->SetAudioSource(Engine::GameObject::Create("Voice")->AddComponent<Engine::AudioSource>().Lock());

    const float resting = WidestJawOpenFor(loop, 0.5);
    const auto reply = std::make_shared<Services::TextSpeech::Response>(
        "Hello!", std::vector<Services::TextSpeech::Suggestion>{}, "", "", AssistantCommand::None);
    Settle([&, prepared = wrapper->Prepare(reply, {})] { return prepared.IsCompleted(); });
    auto mouth = std::make_shared<TalkingMouth>(reactions);
    TalkingMouth::Voice voice = [&](TalkingMouth::LoudnessCallback onPlay) {
        return wrapper->Play(reply, {}, std::move(onPlay));
    };
    const auto spoken = mouth->Speak(voice, {});
    // 0.45 s stays inside the 0.5 s clip, so the widest opening is taken before the voice ends.
    const float speaking = WidestJawOpenFor(loop, 0.45);
    Settle([&] { return spoken.IsCompleted(); });
    // Rethrows a failure of the spoken task, which the wait for completion alone would not show.
    spoken.GetResult();
    loop.RunFor(1.0);
    const float after = PetJawOpen();

    // With a resting value of 2, speaking must exceed 32 and the later reading must stay under 7.
    EXPECT_GT(speaking, resting + 30) << "resting " << resting;
    EXPECT_LT(after, resting + 5) << "closed again";
}

}  // namespace
}  // namespace AppTest
