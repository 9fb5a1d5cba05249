/*
 * Checks what a squish sets off besides the dent: a target transform that moves to the touched
 * spot and back, and a slap sound on release. Compose calls AddInstallers, so SetUp has to make
 * the target and the template source before a test composes its scene. Scripted touches then drive
 * the frames, while the tests read the target's position and poll the player's source. The easing
 * case composes no scene and moves the target through a manager of its own.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "pet/squish/squishing_sound.h"
#include "pet/squish/user_target_installers.h"
#include "pet/squish/user_target_manager.h"
#include "squish_test_support.h"

namespace {

using namespace SquishTesting;
using namespace Game::Squishing;

class SquishTargetAndSoundTest : public SquishStage {
  protected:
    void SetUp() override {
        SquishStage::SetUp();
        target = &Engine::GameObject::Create("target")->Transform();
        target->SetPosition(kRest);
        auto slapObject = Engine::GameObject::Create("slap");
        slap = slapObject->AddComponent<Engine::AudioSource>();
        // 80000 samples at 8000 Hz make 10 s of sound, so a slap is still playing when a test
        // looks for it a few frames later.
        slap->SetClip(Engine::AudioClip::Create("Slap", 8000 * 10, 1, 8000, false));
        slap->SetPlayOnAwake(false);
    }

    void AddInstallers(Di::Context& context) override {
        auto targetInstaller = bodyObject->AddComponent<UserTargetInstaller>();
        targetInstaller->_targetTransform = target;
        // Onto the target in one frame.
        targetInstaller->_targetSpeed = 1000;
        auto sound = bodyObject->AddComponent<SquishingSoundInstaller>();
        sound->_slapAudioSource = slap;
        context.AddInstaller(targetInstaller.Lock())
            .AddInstaller(bodyObject->AddComponent<SquishingUserTargetInstaller>().Lock())
            .AddInstaller(sound.Lock());
    }

    // Whether the slap started since the last call.
    bool Slapped() {
        auto source = scene->Container().Resolve<SquishingSoundPlayer>()->SlapSource().Lock();
        if (!source || !source->IsPlaying()) return false;
        EXPECT_GE(source->Pitch(), 0.5f);
        EXPECT_LE(source->Pitch(), 1.5f);
        // Stopping the source uses up this slap; the long clip would otherwise make the next call
        // report it again.
        source->Stop();
        return true;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    static constexpr Vector3 kRest{0, 3, 0};
    Ref<Engine::Transform> target;
    Ref<Engine::AudioSource> slap;
};

// Two fingers: the target goes to where the first landed and stays there while the second comes
// and until the first is lifted; the slap sounds once, when the last finger is lifted.
TEST_F(SquishTargetAndSoundTest, TheTargetFollowsTheFirstFingerAndTheSlapEndsTheLastSquish) {
    Compose();
    const Vector3 leftPoint{0.4f, 0.9f, 0.85f};
    const Vector2 left = ScreenOf(leftPoint), right = ScreenOf({-0.4f, 0.9f, 0.85f});
    script->Press(0, left).NextFrame();
    Frames(2);
    const Vector3 first = target->Position();
    EXPECT_LT((first - leftPoint).Magnitude(), 0.3f) << "at the touched spot";
    script->Press(1, right).NextFrame();
    Frames(10);
    EXPECT_EQ(target->Position(), first) << "taken once, when the squish started";

    script->Release(0, left).NextFrame();
    Frames(2);
    EXPECT_TRUE(body->IsUpdating());
    EXPECT_FALSE(Slapped()) << "a finger still holds the body";
    EXPECT_LT((target->Position() - kRest).Magnitude(), 1e-4f) << "back to rest";
    script->Release(1, right).NextFrame();
    Frames(2);
    EXPECT_TRUE(Slapped());
    EXPECT_LT((target->Position() - kRest).Magnitude(), 1e-4f);
}

TEST_F(SquishTargetAndSoundTest, ASlapSourceDestroyedFromOutsideIsMadeAgainAtTheNextRelease) {
    Compose();
    auto player = scene->Container().Resolve<SquishingSoundPlayer>();
    const auto first = player->SlapSource();
    // The player is left holding a dead source, which it has to replace by the time the next slap
    // is due.
    Engine::DestroyImmediate(first->GameObject());
    script->Press(0, Belly()).NextFrame().Release(0, Belly()).NextFrame();
    Frames(3);
    EXPECT_TRUE(Slapped());
    auto made = player->SlapSource();
    EXPECT_TRUE(made.Lock());
    scene.reset();
    // The frame lets any destruction put off to the end of a frame happen before the handles are
    // checked.
    Frame();
    EXPECT_FALSE(made.Lock()) << "the player destroys the sources it made";
    EXPECT_TRUE(slap.Lock()) << "but not the template";
}

// One frame of 0.02 s towards a target 1 unit away, by speed.
TEST_F(SquishTargetAndSoundTest, TheTargetEasesByItsSpeedTimesTheFrameTime) {
    struct Case {
        float speed, moved;
    };
    // The share of the way covered is speed times 0.02 s, held at 1: 25 gives 0.5, 50 gives 1, and
    // 500 would give 10 but stops on the target.
    for (const Case c : {Case{0, 0}, Case{25, 0.5f}, Case{50, 1}, Case{500, 1}}) {
        target->SetPosition(kRest);
        // The shared pointer is built on an empty owner, so it only points at the transform and
        // deletes nothing when the manager goes.
        UserTargetManager manager(std::shared_ptr<Engine::Transform>(std::shared_ptr<void>(), target.Get()),
                                  std::make_shared<float>(c.speed));
        Frame();
        // MoveTo takes its step at once: no frame runs between the call and the check.
        manager.MoveTo(kRest + Vector3(1, 0, 0));
        EXPECT_NEAR(target->Position().x, c.moved, 1e-5f) << c.speed;
    }
}

}  // namespace
