/*
 * Plays clips of known samples through audio sources and checks the playback time, the source's
 * output tap and the final frame given to the null device. The clock is virtual: each call of
 * Frame advances it by 0.02 s, which is 960 output frames at 48000 Hz, so expected times and sums
 * can be worked out exactly. Sources pass through their own volume, then an optional mixer group,
 * then the listener. The listener's volume and pause are static, so a test that changes them must
 * put them back.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

#include "audio_test_support.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/mixer.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/objects/instantiate.h"

using namespace Engine;

namespace {

class AudioSourceTest : public AudioTest::AudioLoopTest {};

struct RateCase {
    int clipRate;
    float pitch;
};

// Covers clips whose rate differs from the output's as well as changed pitch. A clip of 0.6 s
// lasts 30 frames at pitch 1, 15 at pitch 2, 60 at pitch 0.5 and 20 at pitch 1.5.
TEST_F(AudioSourceTest, AClipPlaysForExactlyItsLengthOverThePitch) {
    const RateCase cases[] = {{48000, 1.0f}, {22050, 1.0f}, {22050, 2.0f}, {8000, 0.5f}, {44100, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipRate) + " Hz at pitch " + std::to_string(c.pitch));
        auto source = MakeSource(Constant(0.5f, 0.6f, c.clipRate));
        source->SetPitch(c.pitch);
        source->Play();
        // Rounds because the quotient can land just below a whole number, and a plain cast would
        // then lose a frame.
        const int frames = static_cast<int>(std::lround(0.6 / c.pitch / kFrame));
        for (int i = 1; i < frames; ++i) {
            Frame();
            ASSERT_TRUE(source->IsPlaying()) << "ended early, after frame " << i;
            // Time is measured in the clip, so it runs faster than the clock at a higher pitch: at
            // 1.5, one frame moves it by 0.03 s.
            EXPECT_NEAR(source->Time(), i * kFrame * c.pitch, 1e-4);
        }
        Frame();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->TimeSamples(), 0);
        source->GameObject().SetActive(false);
    }
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnPauseGoesOn) {
    auto source = MakeSource(Constant(0.5f, 1.0f));
    source->Play();
    for (int i = 0; i < 10; ++i) Frame();
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // These 100 frames are 2 s, longer than the clip, so a pause that let time run would be
    // noticed.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_NEAR(source->Time(), 0.2f, 1e-5);
    EXPECT_THAT(LastOutputFrame(), testing::Each(0.0f));

    source->UnPause();
    // With the 10 frames before the pause this makes 49, or 0.98 s. The next frame reaches the end
    // of the 1 s clip.
    for (int i = 0; i < 39; ++i) Frame();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.98f, 1e-5);
    Frame();
    EXPECT_FALSE(source->IsPlaying());

    // A play restarts from the beginning, paused or not; a stop goes back to it.
    source->Play();
    Frame();
    source->Pause();
    source->Play();
    EXPECT_EQ(source->TimeSamples(), 0);
    Frame();
    source->Stop();
    EXPECT_EQ(source->TimeSamples(), 0);
    // A stopped source has nothing to resume, so UnPause must not start it.
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
}

// The reader numbers its samples from 1, so a value read back tells which sample was played. The
// clip has the output's rate and pitch 1, so one clip frame goes to each output frame.
TEST_F(AudioSourceTest, AStreamedClipReadsEveryBlockIntoTheTap) {
    constexpr int kBlock = AudioClip::kStreamBlockFrames;
    int calls = 0;
    float next = 0;
    std::vector<int> positions;
    auto clip = AudioClip::Create(
        "Response", 10 * kBlock, 1, kRate, true,
        [&](std::span<float> block) {
            ++calls;
            // Dividing by a power of two keeps these small counts exact as floats, so the tap can
            // be compared without a tolerance.
            for (float& sample : block) sample = (next += 1.0f) / 65536.0f;
        },
        [&](int position) { positions.push_back(position); });
    auto source = MakeSource(clip);
    source->Play();
    Frame();  // 960 frames
    EXPECT_EQ(calls, 1);
    Frame();  // 1920
    EXPECT_EQ(calls, 2);

    std::vector<float> tap(4);
    source->GetOutputData(tap, 0);
    // After 1920 frames the tap holds the latest four samples, oldest first.
    EXPECT_THAT(tap,
                testing::ElementsAre(1917 / 65536.0f, 1918 / 65536.0f, 1919 / 65536.0f, 1920 / 65536.0f));
    // The clip is mono, so the second channel of the tap carries the same samples.
    std::vector<float> right(4);
    source->GetOutputData(right, 1);
    EXPECT_EQ(right, tap);

    // To the end: every block once, no jump; looping jumps back to 0.
    source->SetLoop(true);
    for (int i = 0; i < 9; ++i) Frame();  // 10560 frames
    // Ten blocks make up the clip, and the eleventh call is its first block again after the loop.
    EXPECT_EQ(calls, 11);
    // The position callback runs for the jump back only, not when playback first starts.
    EXPECT_THAT(positions, testing::ElementsAre(0));
    EXPECT_NEAR(source->TimeSamples(), 10560 - 10 * kBlock, 1);
}

TEST_F(AudioSourceTest, MixingSumsTheSourcesWithTheirVolumesAndTheGroupInDecibels) {
    Audio::AudioMixer mixer("MasterMixer");
    auto& sfx = mixer.AddGroup("SFX");
    mixer.ExposeVolume("sfxVol", sfx);
    auto a = MakeSource(Constant(0.5f, 1.0f), "a");
    // This clip is stereo at half the output rate, so the sum also covers conversion of rate and
    // channels.
    auto b = MakeSource(Constant(0.25f, 1.0f, 24000, 2), "b");
    a->SetVolume(0.5f);
    b->SetOutputAudioMixerGroup(&sfx);
    a->Play();
    b->Play();
    Frame();
    EXPECT_THAT(LastOutputFrame(), testing::Each(testing::FloatNear(0.25f + 0.25f, 1e-6f)));

    mixer.SetFloat("sfxVol", -20.0f);
    mixer.Master().SetAuthoredVolume(-6.0f);
    Frame();
    const float groupGain = std::pow(10.0f, -26.0f / 20.0f);
    // SFX at -20 dB and Master at -6 dB give -26 dB, a gain of about 0.05. Source a has no group,
    // so the master's volume does not touch its 0.25.
    EXPECT_THAT(LastOutputFrame(), testing::Each(testing::FloatNear(0.25f + 0.25f * groupGain, 1e-6f)));
    std::vector<float> tap(1);
    b->GetOutputData(tap, 0);
    EXPECT_FLOAT_EQ(tap[0], 0.25f) << "the tap is before the group";

    b->SetMute(true);
    AudioListener::SetVolume(0.5f);
    Frame();
    // Restored before the check. The frame was already mixed at half volume, and the static value
    // would otherwise carry over to later tests.
    AudioListener::SetVolume(1.0f);
    EXPECT_THAT(LastOutputFrame(), testing::Each(testing::FloatNear(0.125f, 1e-6f)));
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndEndByThemselves) {
    auto source = MakeSource(Constant(0.25f, 1.0f));
    source->Play();
    source->PlayOneShot(Constant(0.5f, 0.1f), 0.5f);
    Frame();
    // The one-shot adds 0.5 * 0.5 = 0.25 to the clip's own 0.25.
    EXPECT_THAT(LastOutputFrame(), testing::Each(testing::FloatNear(0.5f, 1e-6f)));
    // The one-shot lasts 0.1 s, or 5 frames, so by the sixth frame only the clip is left.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_THAT(LastOutputFrame(), testing::Each(testing::FloatNear(0.25f, 1e-6f)));
    EXPECT_NEAR(source->Time(), 0.12f, 1e-5);
}

TEST_F(AudioSourceTest, ACopyFromATemplateKeepsTheSettingsNotThePlayback) {
    auto original = MakeSource(Constant(0.5f, 1.0f));
    original->SetVolume(0.3f);
    original->SetPitch(1.5f);
    original->SetLoop(true);
    original->Play();
    Frame();
    // Set after Play, so the original is playing because of that call, while the copy starts by
    // itself when it wakes.
    original->SetPlayOnAwake(true);
    auto copy = Instantiate(original->GameObject())->GetComponent<AudioSource>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Clip(), original->Clip());
    EXPECT_FLOAT_EQ(copy->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(copy->Pitch(), 1.5f);
    EXPECT_TRUE(copy->Loop());
    EXPECT_TRUE(copy->IsPlaying()) << "play-on-awake";
    // The original has already moved on by one frame; the copy starts at the beginning.
    EXPECT_EQ(copy->TimeSamples(), 0);

    copy->GameObject().SetActive(false);
    EXPECT_FALSE(copy->IsPlaying()) << "disabling stops";
}

}  // namespace

namespace {

TEST_F(AudioSourceTest, TheListenerPausesEverythingAndASecondOneIsWarnedOf) {
    auto source = MakeSource(Constant(0.5f, 1.0f));
    source->Play();
    Frame();
    AudioListener::SetPause(true);
    for (int i = 0; i < 10; ++i) Frame();
    AudioListener::SetPause(false);
    EXPECT_NEAR(source->Time(), 0.02f, 1e-5);
    // No frame has run since the pause was lifted, so this is still the last silent one.
    EXPECT_THAT(LastOutputFrame(), testing::Each(0.0f));
    Frame();
    EXPECT_NEAR(source->Time(), 0.04f, 1e-5);

    LogCapture log;
    Make("ears")->AddComponent<AudioListener>();
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
    auto second = Make("more ears")->AddComponent<AudioListener>();
    EXPECT_THAT(log.Messages(LogType::Warning),
                testing::ElementsAre("[Audio] 2 audio listeners are enabled; a scene has exactly one"));
    // A disabled listener no longer counts, even though its component still exists.
    second->SetEnabled(false);
    EXPECT_EQ(AudioListener::EnabledCount(), 1);
}

}  // namespace

namespace {

// The reader is reached while the frame is mixed. Its exception is logged and ends that source,
// and must not escape from Frame or spoil the mix of the others.
TEST_F(AudioSourceTest, AReaderThatThrowsStopsItsSourceOnly) {
    auto failing = MakeSource(
        AudioClip::Create("broken", 48000, 1, kRate, true,
                          [](std::span<float>) { throw System::InvalidOperationException("gone"); }),
        "failing");
    auto fine = MakeSource(Constant(0.25f, 1.0f), "fine");
    failing->Play();
    fine->Play();
    LogCapture log;
    Frame();
    EXPECT_FALSE(failing->IsPlaying());
    EXPECT_TRUE(fine->IsPlaying());
    EXPECT_TRUE(log.Contains(LogType::Exception, "gone"));
    // Only the working source is heard; the failed one adds nothing to the frame.
    EXPECT_THAT(LastOutputFrame(), testing::Each(testing::FloatNear(0.25f, 1e-6f)));
}

}  // namespace
