// The dance's disco ball: it comes down lit from dark with its music fading in, goes back up dark
// with its music fading out, and never plays the tune of the dance before, across restarts too.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "assistant/command/disco_ball.h"
#include "di/container.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_engine.h"
#include "engine/objects/objects.h"
#include "engine/random.h"
#include "engine/testing/virtual_loop.h"
#include "profile/testing/text_saving_service.h"

namespace {

using Services::SavingService::Testing::TextSavingService;

// Moves a disco ball down and up on virtual time and reads its position, light intensity and music
// volume at chosen moments. MakeBall builds a ball over the fixture's stored texts, so a second
// call stands for a restart with the same profile. It also replaces the fixture's light, music and
// saving service, which therefore belong to the newest ball. Dances repeats that cycle with a save
// in between and collects the tune names.
constexpr int kRate = 1000;
constexpr float kAnimationTime = 1;
// Not 1, so a fade that ended at a flat 1 instead of the light's own intensity would fail.
constexpr float kIntensity = 1.5f;
const Engine::Vector3 kRest{0, 0.5f, 0};
const Engine::Vector3 kHidden{0, 2.5f, 0};  // the default offset is 2 down

class DiscoBallTest : public ::testing::Test {
  protected:
    DiscoBallTest() {
        // A fixed seed makes the random choices the same on each run.
        Engine::Random::InitState(3);
        loop.RunFrame();
    }

    // A new ball at rest, over a profile made from the stored texts (a restart when made again).
    Engine::Ref<DiscoBall> MakeBall(std::vector<std::string> clipNames) {
        auto object = Engine::GameObject::Create("DiscoBall");
        object->Transform().SetPosition(kRest);
        auto ball = object->AddComponent<DiscoBall>();
        light = object->AddComponent<Engine::Light>();
        // The light is off but already holds the intensity that Show has to bring it back to.
        light->SetIntensity(kIntensity);
        light->SetEnabled(false);
        music = object->AddComponent<Engine::AudioSource>();
        std::vector<std::shared_ptr<Engine::AudioClip>> clips;
        // 60 * 1000 samples at 1000 a second is one minute, far longer than the few seconds a test
        // runs, so a clip never ends by itself during a check.
        for (auto& name : clipNames)
            clips.push_back(Engine::AudioClip::Create(name, 60 * kRate, 1, kRate, false));
        ball->SetAnimationTime(kAnimationTime);
        ball->SetLight(light);
        ball->SetMusic(music, clips);
        auto container = Di::Container::Create();
        // Each ball gets a new service, so what one ball remembers reaches the next only through
        // the shared texts.
        saving = std::make_shared<TextSavingService>(texts);
        container->Bind<Services::SavingService::ISavingService>().FromInstance(saving);
        ball->Inject(*container);
        return ball;
    }

    // The names of the tunes of `count` dances of one ball each, the profile saved between them.
    std::vector<std::string> Dances(const std::vector<std::string>& clipNames, int count) {
        std::vector<std::string> heard;
        for (int dance = 0; dance < count; ++dance) {
            auto ball = MakeBall(clipNames);
            ball->Show();
            // A missing clip gets a name too, so a dance without music can be compared like the
            // others.
            heard.push_back(music->Clip() ? music->Clip()->Name() : "silence");
            // The save has to come before the next MakeBall, whose new service knows only what is
            // in the texts.
            saving->Save();
            Engine::Destroy(ball->GameObject());
            loop.RunFrame();
        }
        return heard;
    }

    // The loop is declared first because the scenes and the audio engine take it, and so it is
    // also destroyed after them.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Audio::AudioEngine audio{loop.Loop(), std::make_unique<Engine::Audio::NullAudioDevice>(8000, 1)};
    std::shared_ptr<TextSavingService::Texts> texts = std::make_shared<TextSavingService::Texts>();
    std::shared_ptr<TextSavingService> saving;
    Engine::Ref<Engine::Light> light;
    Engine::Ref<Engine::AudioSource> music;
};

TEST_F(DiscoBallTest, ComesDownFromDarkToItsLightAndPlaceWithItsMusicFadingIn) {
    auto ball = MakeBall({"one", "two"});
    ball->Show();
    EXPECT_TRUE(light->Enabled());
    // Checked before the loop runs: Show itself must set the dark, raised and silent start, or the
    // first frame would flash at full light.
    EXPECT_FLOAT_EQ(light->Intensity(), 0);
    EXPECT_EQ(ball->Transform().Position(), kHidden);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0);

    // Halfway, the values need only lie strictly between their ends, so the shape of the fade
    // stays free.
    loop.RunFor(kAnimationTime / 2);
    EXPECT_GT(light->Intensity(), 0);
    EXPECT_LT(light->Intensity(), kIntensity);
    EXPECT_GT(music->Volume(), 0);
    EXPECT_LT(music->Volume(), 1);

    // The extra 0.1 second carries the run past the end of the animation, where the exact final
    // values must hold.
    loop.RunFor(kAnimationTime / 2 + 0.1);
    EXPECT_FLOAT_EQ(light->Intensity(), kIntensity);
    EXPECT_EQ(ball->Transform().Position(), kRest);
    EXPECT_FLOAT_EQ(music->Volume(), 1);
}

TEST_F(DiscoBallTest, GoesUpDarkWithItsMusicFadedOutAndComesBackToTheSamePlaceAndLight) {
    auto ball = MakeBall({"one", "two"});
    ball->Show();
    loop.RunFor(kAnimationTime + 0.1);
    ball->Hide();
    loop.RunFor(kAnimationTime + 0.1);
    EXPECT_FLOAT_EQ(light->Intensity(), 0);
    EXPECT_EQ(ball->Transform().Position(), kHidden);
    EXPECT_FLOAT_EQ(music->Volume(), 0);
    EXPECT_TRUE(music->IsPlaying()) << "faded out, not stopped";

    // The second Show must aim for the original height 0.5 and intensity 1.5, not for the 2.5 and
    // 0 that Hide left behind.
    ball->Show();
    loop.RunFor(kAnimationTime + 0.1);
    EXPECT_FLOAT_EQ(light->Intensity(), kIntensity);
    EXPECT_EQ(ball->Transform().Position(), kRest);
}

TEST_F(DiscoBallTest, AHideBeforeAnyShowTakesWhereTheBallIsAsItsRestingPlace) {
    auto ball = MakeBall({"one", "two"});
    // No Show has noted the resting place yet, so Hide must do it. Otherwise the later Show would
    // take 2.5 as the place to settle instead of 0.5.
    ball->Hide();
    loop.RunFor(kAnimationTime + 0.1);
    EXPECT_EQ(ball->Transform().Position(), kHidden);
    ball->Show();
    loop.RunFor(kAnimationTime + 0.1);
    EXPECT_EQ(ball->Transform().Position(), kRest);
    EXPECT_FLOAT_EQ(light->Intensity(), kIntensity);
}

TEST_F(DiscoBallTest, SuccessiveDancesAlternateTheirTunesAlsoAfterARestart) {
    auto heard = Dances({"one", "two"}, 4);
    // With two tunes, differing from the one before means strict alternation, whichever tune the
    // first dance picks.
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]) << "dance " << i;
    EXPECT_EQ((*texts).count(DiscoBall::PREVIOUS_CLIP_NAME), 1u);
}

// An empty `saved` means that no earlier tune is stored; "silence" in `expected` is the name
// Dances gives to a missing clip.
struct TuneCase {
    const char* name;
    std::vector<std::string> clips;
    std::string saved;
    std::string expected;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of TuneCase; without it
// a failure prints the raw bytes.
void PrintTo(const TuneCase& tune, std::ostream* os) {
    *os << tune.name;
}

class DiscoBallTunes : public DiscoBallTest, public ::testing::WithParamInterface<TuneCase> {};

// A ball with no tune left to choose still dances to what it has.
TEST_P(DiscoBallTunes, PlaysWhatItHas) {
    if (!GetParam().saved.empty()) {
        // Stores the tune the way an earlier run would have left it. This service shares only the
        // texts with the ball's own, so it must save before Dances starts.
        auto package = std::make_shared<TextSavingService>(texts);
        package->GetPackage<std::string>(DiscoBall::PREVIOUS_CLIP_NAME, "")->SetItem(GetParam().saved);
        package->Save();
    }
    EXPECT_EQ(Dances(GetParam().clips, 1).front(), GetParam().expected);
}

// Each list leaves one possible answer whatever the random numbers: with "one" stored, two tunes
// leave only "two", while a lone tune has to repeat. The names become part of the test names, so
// they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Lists, DiscoBallTunes,
                         ::testing::Values(TuneCase{"NoTunes", {}, "", "silence"},
                                           TuneCase{"OneTuneFirstTime", {"one"}, "", "one"},
                                           TuneCase{"OneTunePlayedLastTime", {"one"}, "one", "one"},
                                           TuneCase{"TwoTunesAfterTheFirst", {"one", "two"}, "one", "two"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
