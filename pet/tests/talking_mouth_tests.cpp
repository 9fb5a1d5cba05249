/*
 * Drives a TalkingMouth with scripted voices and checks what reaches the pet: the JawOpen float of
 * the face and the weight of the body's layer 1. A voice is a function that takes a loudness
 * callback and returns a task; Speak runs it and gives back a task that settles with it. Voices
 * that wait for frames advance only while a test runs the loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "async/waits.h"
#include "pet/reactions/reactions_view.h"
#include "pet/reactions/talking_mouth.h"
#include "reactions_test_support.h"

namespace ReactionsTest {
namespace {

// A voice that reports the given loudness, one value a frame.
Async::Task<> ReportEachFrame(std::vector<float> loudness, TalkingMouth::LoudnessCallback onPlay) {
    for (float volume : loudness) {
        co_await Async::NextFrame();
        onPlay(volume);
    }
}

class TalkingMouthTest : public PetTest {
  protected:
    float Jaw() const { return face->GetFloat("JawOpen"); }
    float Talking() const { return body->GetLayerWeight(1); }

    std::shared_ptr<ReactionsView> view = std::make_shared<ReactionsView>(
        body.Lock(), face.Lock(), std::make_shared<ReactionsSettings>(SmallSettings()));
    std::shared_ptr<TalkingMouth> mouth = std::make_shared<TalkingMouth>(view);
};

TEST_F(TalkingMouthTest, TheJawFollowsTheLoudnessAndTheTalkingShowsWhileTheVoiceLasts) {
    std::vector<float> loudness(90, 0.2f);
    loudness[40] = 0.45f;
    std::vector<float> jaw;
    TalkingMouth::Voice voice = [&](TalkingMouth::LoudnessCallback onPlay) {
        // The jaw is read after the volume is passed on, so jaw[i] is the opening made by
        // loudness[i]. onPlay is captured by value because the voice returns before its first
        // frame.
        return ReportEachFrame(loudness, [&jaw, this, onPlay](float volume) {
            onPlay(volume);
            jaw.push_back(Jaw());
        });
    };
    const auto spoken = mouth->Speak(voice, {});
    loop.RunUntil([&] { return spoken.IsCompleted(); }, 200);
    ASSERT_EQ(jaw.size(), loudness.size());
    EXPECT_FLOAT_EQ(jaw[10], 0.4f) << "twice the loudness";
    EXPECT_FLOAT_EQ(jaw[40], 0.9f);
    EXPECT_GT(Talking(), 0.9f) << "a second and a half of speech at full level";
    EXPECT_EQ(Jaw(), 0) << "shut when the voice has ended";
    loop.RunFor(1.2);
    EXPECT_EQ(Talking(), 0) << "and the talking faded out";
}

TEST_F(TalkingMouthTest, SilenceKeepsTheTalkingDownAndAFailedVoiceStillShutsTheJaw) {
    mouth->OnLoudness(0.0004f, {});  // below the threshold
    loop.RunFrames(30);
    EXPECT_EQ(Talking(), 0);
    // The jaw still opens to twice 0.0004, though the talking stays down.
    EXPECT_NEAR(Jaw(), 0.0008f, 1e-6);

    TalkingMouth::Voice failing = [](TalkingMouth::LoudnessCallback onPlay) -> Async::Task<> {
        // Opens the jaw before the throw, so the final 0 proves that the failure path shut it.
        onPlay(0.4f);
        throw std::runtime_error("no voice");
    };
    const auto spoken = mouth->Speak(failing, {});
    EXPECT_THROW(spoken.GetResult(), std::runtime_error);
    EXPECT_EQ(Jaw(), 0);
}

}  // namespace
}  // namespace ReactionsTest
