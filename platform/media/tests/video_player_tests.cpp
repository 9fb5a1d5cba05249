// MP4 clips made at test time with FFmpeg's encoders, decoded and played on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "audio_test_support.h"
#include "engine/exceptions.h"
#include "engine/testing/temp_dir.h"
#include "media/mp4_file_decoder.h"
#include "media/testing/mp4_writer.h"
#include "media/video_player.h"
#include "render_image_support.h"

namespace {

const Engine::Color32 kRed{220, 40, 40, 255};
const Engine::Color32 kGreen{40, 200, 80, 255};
const Engine::Color32 kBlue{40, 80, 220, 255};
const Engine::Color32 kYellow{240, 210, 40, 255};
const Engine::Color32 kSky{120, 190, 240, 255};

::testing::AssertionResult Near(Engine::Color32 actual, Engine::Color32 expected) {
    // Allows 12 steps per channel for the loss in colour conversion and compression. Alpha is not
    // compared. Widening to int keeps the difference from wrapping.
    auto off = [](std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}) > 12; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got " << int{actual.r} << "," << int{actual.g} << "," << int{actual.b} << ", expected "
               << int{expected.r} << "," << int{expected.g} << "," << int{expected.b};
    return ::testing::AssertionSuccess();
}

Engine::Color32 Centre(const Engine::PixelBuffer& pixels) {
    return pixels.Get(pixels.Width() / 2, pixels.Height() / 2);
}

class VideoPlayerTest : public AudioTest::AudioLoopTest {
  protected:
    // The members below have their initial values before this body runs, so the path is ready. The
    // clip has four pictures at the recipe's default 10 per second, 0.4 s in all, with the default
    // tone.
    VideoPlayerTest() {
        MediaTesting::WriteMp4(clipFile, {.frames = {kRed, kGreen, kBlue, kYellow}});
        clip = std::make_shared<Engine::VideoClip>(Engine::VideoClip{"colours", clipFile});
    }

    Engine::Ref<Media::VideoPlayer> MakePlayer() {
        auto object = Make("video");
        // Kept inactive while it is put together, so the player is not enabled before its audio
        // output is set.
        object->SetActive(false);
        auto player = object->AddComponent<Media::VideoPlayer>();
        auto sound = object->AddComponent<Engine::AudioSource>();
        // The player starts the source itself once the file's info is known.
        sound->SetPlayOnAwake(false);
        player->audioOutput = sound;
        object->SetActive(true);
        return player;
    }

    // The decoder answers in real time however fast frames go; the bound is real time only.
    void FramesUntil(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            // A failed ASSERT leaves just this function; the calling test goes on to its next
            // line.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the player did not get there";
            Frame();
            // Gives the decoding thread a chance to run between frames.
            std::this_thread::yield();
        }
    }

    StorageTesting::TempDir folder;
    // Built from the folder above, so it must stay declared after it.
    std::filesystem::path clipFile = folder / "colours.mp4";
    std::shared_ptr<Engine::VideoClip> clip;
};

TEST_F(VideoPlayerTest, TheDecoderGivesEveryFrameAtItsTimeAndTheTone) {
    Media::Mp4FileDecoder decoder(clipFile);
    EXPECT_EQ(decoder.Width(), 64);
    EXPECT_EQ(decoder.Height(), 48);
    ASSERT_TRUE(decoder.HasAudio());
    std::vector<float> sound;
    const Engine::Color32 expected[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto frame = decoder.NextVideoFrame(sound);
        ASSERT_TRUE(frame);
        // Times follow from 10 frames per second: 0, 0.1, 0.2 and 0.3.
        EXPECT_NEAR(frame->time, i * 0.1, 1e-6);
        EXPECT_TRUE(Near(Centre(frame->pixels), expected[i]));
    }
    // This call finds no further picture, but may still add the remaining sound to the buffer.
    EXPECT_FALSE(decoder.NextVideoFrame(sound));
    // The tone has at least 8820 samples, so the bound of 5512 leaves room for codec delay while
    // still requiring more than half of it.
    ASSERT_GT(sound.size(), 22050u / 4);
    double energy = 0;
    for (float s : sound) energy += double{s} * s;
    // Amplitude 0.5 means an RMS of about 0.354; the margin covers quiet edges and lossy coding.
    EXPECT_NEAR(std::sqrt(energy / static_cast<double>(sound.size())), 0.5 / std::sqrt(2.0), 0.06);
}

TEST_F(VideoPlayerTest, PlaysEachColourAtItsTimeWithSoundAndStopsAtTheEnd) {
    auto player = MakePlayer();
    player->SetClip(clip);
    ASSERT_TRUE(player->IsPlaying());
    const Engine::Color32 expected[] = {kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Waits until just past the frame's own time: for the second one 0.11, when the frame at
        // 0.1 is due and the one at 0.2 is not.
        FramesUntil([&] { return player->Time() > i * 0.1 + 0.01; });
        Frame();  // the frame due is uploaded in the next update
        ASSERT_TRUE(player->Texture());
        EXPECT_TRUE(Near(Centre(player->Texture()->Pixels()), expected[i]));
    }
    float loudest = 0;
    for (float s : device->RecentOutput()) loudest = std::max(loudest, std::abs(s));
    // The tone peaks at 0.5, so 0.2 tells it from silence without depending on the exact level.
    EXPECT_GT(loudest, 0.2f);
    FramesUntil([&] { return !player->IsPlaying(); });
    // Reaching the end stops the player as a failure does; the empty error tells the two apart.
    EXPECT_TRUE(player->LastError().empty());
}

TEST_F(VideoPlayerTest, AFileThatIsNoVideoEndsPlaybackWithTheReason) {
    // The temporary stream closes the file at the end of this statement, before the player opens
    // it.
    std::ofstream(folder / "broken.mp4") << "not a video";
    auto player = MakePlayer();
    player->SetClip(std::make_shared<Engine::VideoClip>(Engine::VideoClip{"broken", folder / "broken.mp4"}));
    // The file is opened on the worker's thread, so playback begins first and the error arrives
    // through a later poll.
    FramesUntil([&] { return !player->IsPlaying(); });
    EXPECT_NE(player->LastError().find("broken.mp4"), std::string::npos);
    // No picture was ever decoded, so no texture was made.
    EXPECT_FALSE(player->Texture());
}

// Sky over grass: the picture is the right way up in the texture (bottom row first).
TEST_F(VideoPlayerTest, AFrameLooksAsEncoded) {
    // Replaces the fixture's clip with a single silent picture: rows 0 to 31 are sky and 32 to 63
    // green, so a flipped picture would not match the reference.
    MediaTesting::WriteMp4(
        clipFile, {.frames = {kSky}, .lowerHalves = {kGreen}, .width = 96, .height = 64, .toneHertz = 0});
    Media::Mp4FileDecoder decoder(clipFile);
    std::vector<float> sound;
    auto frame = decoder.NextVideoFrame(sound);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(RenderTest::MatchesReference(frame->pixels, "video_frame_sky_over_grass"));
}

}  // namespace
