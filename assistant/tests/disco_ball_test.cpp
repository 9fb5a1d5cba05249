// The dance's disco ball: it comes in lit, then plays its music, never the same clip twice in a
// row, and goes out with its music fading.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "assistant/command/disco_ball.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_engine.h"
#include "engine/objects/objects.h"
#include "engine/random.h"
#include "engine/testing/virtual_loop.h"

namespace {

constexpr int kRate = 1000;
constexpr float kAnimationTime = 1;
const Engine::Vector3 kHidden{0, 3, 0};
const Engine::Vector3 kShown{0, 0.5f, 0};

class DiscoBallTest : public ::testing::Test {
  protected:
    DiscoBallTest() {
        Engine::Random::InitState(3);
        loop.RunFrame();
        auto object = Engine::GameObject::Create("DiscoBall");
        ball = object->AddComponent<DiscoBall>();
        light = object->AddComponent<Engine::Light>();
        light->SetEnabled(false);
        music = object->AddComponent<Engine::AudioSource>();
        music->SetVolume(0.8f);
        for (const char* name : {"one", "two", "three"})
            clips.push_back(Engine::AudioClip::Create(name, 60 * kRate, 1, kRate, false));
        ball->SetAnimationTime(kAnimationTime);
        ball->SetLight(light);
        ball->SetMusic(music, clips);
        ball->SetPlaces(kHidden, kShown);
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Audio::AudioEngine audio{loop.Loop(), std::make_unique<Engine::Audio::NullAudioDevice>(8000, 1)};
    Engine::Ref<DiscoBall> ball;
    Engine::Ref<Engine::Light> light;
    Engine::Ref<Engine::AudioSource> music;
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
};

TEST_F(DiscoBallTest, ComesInLitAndThenPlaysItsMusic) {
    ball->Show();
    EXPECT_TRUE(light->Enabled());
    EXPECT_EQ(ball->Transform().LocalPosition(), kHidden);
    EXPECT_FALSE(music->IsPlaying()) << "the music starts once the ball is in";

    loop.RunFor(kAnimationTime + 0.1);
    EXPECT_EQ(ball->Transform().LocalPosition(), kShown);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f);
}

TEST_F(DiscoBallTest, GoesOutWithItsMusicFadingAndComesBackAtFullVolume) {
    ball->Show();
    loop.RunFor(kAnimationTime + 0.1);
    ball->Hide();
    EXPECT_FALSE(light->Enabled());
    loop.RunFor(kAnimationTime / 2);
    EXPECT_GT(music->Volume(), 0.0f);
    EXPECT_LT(music->Volume(), 0.8f);

    loop.RunFor(kAnimationTime / 2 + 0.1);
    EXPECT_EQ(ball->Transform().LocalPosition(), kHidden);
    EXPECT_FALSE(music->IsPlaying());

    ball->Show();
    loop.RunFor(kAnimationTime + 0.1);
    EXPECT_FLOAT_EQ(music->Volume(), 0.8f) << "a new dance is not silent";
}

TEST_F(DiscoBallTest, EachDancePlaysAnotherClipThanTheOneBefore) {
    std::set<const Engine::AudioClip*> heard;
    const Engine::AudioClip* last = nullptr;
    for (int dance = 0; dance < 20; ++dance) {
        ball->Show();
        loop.RunFor(kAnimationTime + 0.1);
        EXPECT_NE(music->Clip().get(), last) << "dance " << dance;
        last = music->Clip().get();
        heard.insert(last);
        ball->Hide();
        loop.RunFor(kAnimationTime + 0.1);
    }
    EXPECT_EQ(heard.size(), clips.size());
}

}  // namespace
