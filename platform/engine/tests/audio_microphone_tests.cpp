/*
 * Checks the buffering between a capture device and the reader of a Microphone, then opens one
 * through SDL. A scripted device hands its sink to the test, which pushes numbered samples in and
 * reads them back, so order and loss show in the values.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "audio_test_support.h"
#include "engine/audio/microphone.h"

using namespace Engine;

namespace {

// Delivers what the test pushes, as a device's thread would.
class ScriptedCapture final : public Audio::ICaptureDevice {
  public:
    // Takes the address of the test's pointer because the microphone owns the device. Start fills
    // that pointer and Stop clears it, so the test can see whether capture is running even after
    // the device is gone.
    explicit ScriptedCapture(Audio::CaptureSink** sink) : _sink(sink) {}
    int SampleRate() const override { return 16000; }
    std::string Name() const override { return "scripted"; }
    void Start(Audio::CaptureSink& sink) override { *_sink = &sink; }
    void Stop() override { *_sink = nullptr; }

  private:
    Audio::CaptureSink** _sink;
};

TEST(Microphone, CapturedSamplesComeOutInOrderAndAFullRingDropsTheNewest) {
    Audio::CaptureSink* sink = nullptr;
    {
        Microphone mic(std::make_unique<ScriptedCapture>(&sink), 0.1);  // 1600 samples, rounded up
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(mic.Frequency(), 16000);
        EXPECT_EQ(mic.DeviceName(), "scripted");

        std::vector<float> pushed(1000);
        std::iota(pushed.begin(), pushed.end(), 0.0f);
        sink->Push(pushed);
        std::vector<float> got(600);
        EXPECT_EQ(mic.Read(got), 600u);
        EXPECT_EQ(got.front(), 0.0f);
        EXPECT_EQ(got.back(), 599.0f);

        // 400 wait; a ring of 2048 takes 1648 more of 3000.
        std::iota(pushed.begin(), pushed.end(), 1000.0f);
        // The first push fits whole (400 + 1000 = 1400), the second is cut after 648 samples, and
        // the third is dropped entirely: 352 + 1000 = 1352 lost.
        for (int i = 0; i < 3; ++i) sink->Push(pushed);
        EXPECT_EQ(mic.Available(), 2048u);
        EXPECT_EQ(mic.DroppedSamples(), 3000u - 1648u);
        std::vector<float> rest(4096);
        EXPECT_EQ(mic.Read(rest), 2048u);
        EXPECT_EQ(rest[0], 600.0f);
        // The 400 older samples, 600 to 999, come first and are not overwritten by the overflow.
        EXPECT_EQ(rest[400], 1000.0f);
        EXPECT_EQ(mic.Read(rest), 0u);
    }
    EXPECT_EQ(sink, nullptr) << "capture goes on after the microphone";
}

}  // namespace

namespace {

TEST(Microphone, OpensThroughSdlAtTheAskedRate) {
    AudioTest::ScopedAudioDriver driver("dummy");
    auto mic = Microphone::Start("", 16000);
    EXPECT_EQ(mic->Frequency(), 16000);
    EXPECT_EQ(mic->DeviceName(), "default");
}

}  // namespace
