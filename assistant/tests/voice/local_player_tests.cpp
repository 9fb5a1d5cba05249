/*
 * Runs the on-device player against a fake synthesis that writes tone files, and checks when it
 * synthesizes, when it reuses a clip and what it forgets. A test prepares a reply, plays it and
 * lets the loop run until the task ends; the loudness reports then show whether the clip was
 * heard. Clips are found by the reply's text, so separate replies with equal text share one. The
 * tone is 0.25 and loudness is twice the mean amplitude, hence the expected 0.5.
 */
#include <gtest/gtest.h>

#include "assistant/voice/local_text_to_speech_player.h"
#include "device_voice_support.h"

namespace VoiceTest {
namespace {

using Voice::Generic::LocalTextToSpeechPlayer;

class LocalPlayerTest : public VoiceLoopTest {
  protected:
    LocalPlayerTest() { player->SetAudioSource(source); }

    FakeSynthesis synthesis;
    // The callable points back at `synthesis`, so that member has to stay declared first: it is
    // then built before the player and destroyed after it.
    std::shared_ptr<LocalTextToSpeechPlayer> player =
        std::make_shared<LocalTextToSpeechPlayer>(synthesis.Call());
};

TEST_F(LocalPlayerTest, AReplyIsSpokenIntoAFileWhoseAddressTheReplyKeeps) {
    const auto reply = Reply("Hello!", "/voice/1.mp3");
    EXPECT_TRUE(Settle(player->TryToPrepare(reply, {})));
    // The reply arrived with a server path; preparing replaces it with the address of the file
    // just made.
    EXPECT_TRUE(reply->ClipPath.starts_with("file:///")) << reply->ClipPath;
    EXPECT_TRUE(reply->ClipPath.ends_with("_voice.wav"));
    Reports reports;
    Settle(player->Play(reply, {}, reports.Callback()));
    EXPECT_NEAR(reports.Max(), 0.5f, 1e-3);
}

TEST_F(LocalPlayerTest, TwoRepliesWithTheSameTextShareOneSynthesis) {
    const auto first = Reply("Hello!");
    const auto second = Reply("Hello!");
    EXPECT_TRUE(Settle(player->TryToPrepare(first, {})));
    const auto again = player->TryToPrepare(second, {});
    // One frame is enough because the clip for this text already exists.
    loop.RunFrame();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.GetResult());
    Reports reports;
    Settle(player->Play(second, {}, reports.Callback()));
    EXPECT_EQ(synthesis.spoken.size(), 1u);
    EXPECT_GT(reports.Max(), 0.4f);
}

// A reply the device could not speak leaves the last spoken one playable: replaying it must not
// find its clip gone.
TEST_F(LocalPlayerTest, AFailedSynthesisKeepsTheClipOfTheReplyBefore) {
    const auto spoken = Reply("Hello!");
    const auto unspeakable = Reply("Unspeakable");
    synthesis.failing.insert("Unspeakable");
    EXPECT_TRUE(Settle(player->TryToPrepare(spoken, {})));
    EXPECT_FALSE(Settle(player->TryToPrepare(unspeakable, {})));
    Reports reports;
    Settle(player->Play(spoken, {}, reports.Callback()));
    // One call for each text, the failed one included; a third would mean the failure had thrown
    // away the earlier clip.
    EXPECT_EQ(synthesis.spoken.size(), 2u) << "the replay needed no new synthesis";
    EXPECT_GT(reports.Max(), 0.4f);
}

TEST_F(LocalPlayerTest, PlayWaitsForATemporaryClipStillBeingMade) {
    const auto reply = Reply("Hello!");
    // Must come before the preparation, as the fake looks at `held` at the moment it is asked to
    // speak.
    synthesis.held.insert("Hello!");
    const auto prepared = player->TryToPrepareTemporaryClip(reply, {});
    EXPECT_TRUE(player->IsTemporaryFilePreparing(reply)) << "held from the start";
    Reports reports;
    // A new reply object with the same text, which must find the clip in the making instead of
    // asking for another.
    const auto played = player->Play(Reply("Hello!"), {}, reports.Callback());
    loop.RunFrames(5);
    EXPECT_FALSE(played.IsCompleted());
    synthesis.Release("Hello!");
    EXPECT_TRUE(Settle(prepared));
    Settle(played);
    EXPECT_GT(reports.Max(), 0.4f);
    EXPECT_EQ(synthesis.spoken.size(), 1u);
}

// Start-up prepares the greeting lines ahead; a line that comes twice must not end it.
TEST_F(LocalPlayerTest, ATextPreparedAheadTwiceFailsQuietlyAndKeepsTheFirst) {
    const auto first = Reply("Hi!");
    ASSERT_TRUE(Settle(player->TryToPrepareTemporaryClip(first, {})));
    // The duplicate is answered at once with false, not with an exception, and the first clip
    // stays registered.
    const auto twice = player->TryToPrepareTemporaryClip(Reply("Hi!"), {});
    ASSERT_TRUE(twice.IsCompleted());
    EXPECT_EQ(twice.Status(), Async::TaskStatus::Succeeded);
    EXPECT_FALSE(twice.GetResult());
    EXPECT_TRUE(player->IsTemporaryFilePreparing(first));
    Reports reports;
    Settle(player->Play(first, {}, reports.Callback()));
    EXPECT_GT(reports.Max(), 0.4f);
    player->ClearTemporaryClips();
    EXPECT_FALSE(player->IsTemporaryFilePreparing(first));
}

TEST_F(LocalPlayerTest, ATemporaryClipThatCouldNotBeMadeIsForgotten) {
    synthesis.failing.insert("Hi!");
    const auto reply = Reply("Hi!");
    EXPECT_FALSE(Settle(player->TryToPrepareTemporaryClip(reply, {})));
    // A failed entry left behind would make a later preparation of this text look like a
    // duplicate.
    EXPECT_FALSE(player->IsTemporaryFilePreparing(reply));
}

}  // namespace
}  // namespace VoiceTest
