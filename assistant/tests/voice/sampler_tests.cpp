/*
 * Checks the sampler, which plays a clip on an audio source and reports loudness through a
 * callback as the frames go by, and the player for ready-made clips. Each play is a task: it
 * completes at once if there is nothing to play, waits while another clip is sounding, and ends as
 * succeeded even when cancelled. The tests start plays, run the virtual loop and compare the
 * reports with the clip's constant sample value.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "assistant/voice/prerecorded_audio_clip_text_to_speech_player.h"
#include "assistant/voice/text_to_speech_sampler.h"
#include "async/cancellation.h"
#include "voice_test_support.h"

namespace VoiceTest {
namespace {

class SamplerTest : public VoiceLoopTest {
  protected:
    std::shared_ptr<Voice::TextToSpeechSampler> sampler =
        std::make_shared<Voice::TextToSpeechSampler>(source);
};

TEST_F(SamplerTest, LoudnessIsTwiceTheMeanAmplitudeWithinZeroAndOne) {
    struct Case {
        float sample;
        float loudness;
    };
    // 0.1 gives 0.2, and -0.25 gives 0.5 because the sign is dropped. 0.9 would give 1.8 and is
    // held at 1.
    for (const auto& [sample, loudness] :
         {Case{0, 0}, Case{0.1f, 0.2f}, Case{-0.25f, 0.5f}, Case{0.5f, 1}, Case{0.9f, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(sample);
        Reports reports;
        Settle(sampler->PlayAudioClip(Constant(sample, 0.5f), {}, reports.Callback()));
        // Makes sure there is something to compare: with no reports the loop below would pass
        // unnoticed.
        ASSERT_GE(reports.values.size(), 20u);
        // The last report may come from the frame in which the clip ended.
        for (std::size_t i = 0; i + 1 < reports.values.size(); ++i)
            EXPECT_NEAR(reports.values[i], loudness, 1e-4);
    }
}

TEST_F(SamplerTest, AnAbsentClipOrACancelledTokenPlaysNothing) {
    Engine::LogCapture log;
    Async::CancellationTokenSource cancelled;
    cancelled.Cancel();
    Reports reports;
    EXPECT_TRUE(sampler->PlayAudioClip(nullptr, {}, reports.Callback()).IsCompleted());
    // The clip is named so that its log line can be told from that of the absent clip.
    EXPECT_TRUE(sampler->PlayAudioClip(Constant(0.5f, 1, "hello"), cancelled.Token(), reports.Callback())
                    .IsCompleted());
    EXPECT_TRUE(reports.values.empty());
    EXPECT_FALSE(source->IsPlaying());
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) lines.push_back(entry.message);
    // Whole messages are compared, so the wording and the capitalised "False" and "True" are part
    // of what is checked.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Assistant] return clip == null cancelled False"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Assistant] return clip == hello cancelled True"),
              lines.end());
}

TEST_F(SamplerTest, ASecondPlayStartsWhenTheFirstClipHasStopped) {
    auto first = Constant(0.5f, 0.5f, "first");
    auto second = Constant(0.25f, 0.5f, "second");
    Reports a, b;
    // Both plays are requested before the loop runs, so the second finds the source taken.
    const auto playedFirst = sampler->PlayAudioClip(first, {}, a.Callback());
    const auto playedSecond = sampler->PlayAudioClip(second, {}, b.Callback());
    loop.RunUntil([&] { return playedFirst.IsCompleted(); });
    EXPECT_TRUE(b.values.empty()) << "the second clip waited";
    EXPECT_FALSE(playedSecond.IsCompleted());
    loop.RunUntil([&] { return source->Clip() == second; }, 5);
    Settle(playedSecond);
    // The second clip's 0.25 reads as 0.5, whereas the first would read as 1, so its very first
    // report already belongs to the right clip.
    EXPECT_NEAR(b.values.front(), 0.5f, 1e-4);
}

TEST_F(SamplerTest, CancellingDuringThePlayStopsTheVoiceAtTheNextFrameAndCallsOnStop) {
    Async::CancellationTokenSource cancel;
    Reports reports;
    bool stopped = false;
    std::function<void()> onStop = [&] { stopped = true; };
    const auto played = sampler->PlayAudioClip(Constant(0.5f, 5), cancel.Token(), reports.Callback(), onStop);
    // Ten frames are a small part of the five-second clip, so the end seen below comes from the
    // cancellation.
    loop.RunFrames(10);
    cancel.Cancel();
    const auto reported = reports.values.size();
    loop.RunFrame();
    EXPECT_TRUE(played.IsCompleted());
    // Cancelling is an ordinary end: awaiting the play does not throw.
    EXPECT_EQ(played.Status(), Async::TaskStatus::Succeeded);
    EXPECT_EQ(reports.values.size(), reported + 1) << "that frame still reports";
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(stopped);
}

TEST_F(SamplerTest, ThePrerecordedPlayerPlaysAReadyClipOnItsSource) {
    Voice::Generic::PrerecordedAudioClipTextToSpeechPlayer player;
    // Switched on first, so that the check below proves SetAudioSource switches it off.
    source->SetPlayOnAwake(true);
    player.SetAudioSource(source);
    EXPECT_FALSE(source->PlayOnAwake());
    Reports reports;
    Settle(player.Play(Constant(0.25f, 0.5f), {}, reports.Callback()));
    EXPECT_NEAR(reports.Max(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace VoiceTest
