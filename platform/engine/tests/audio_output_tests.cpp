/*
 * Checks how an audio output is opened, how many frames a device asks for, and which engine counts
 * as current. The SDL tests choose the driver through the environment, so the ScopedAudioDriver
 * has to exist before the device is opened.
 */
#include <gmock/gmock.h>

#include "audio_test_support.h"
#include "engine/audio/audio_engine.h"
#include "engine/log.h"
#include "engine/testing/virtual_loop.h"

using namespace Engine;

namespace {

TEST(AudioOutput, AnOutputThatDoesNotOpenIsOneWarningAndTheNullDevice) {
    AudioTest::ScopedAudioDriver driver("no-such-driver");
    LogCapture log;
    auto device = Audio::OpenAudioOutputOrNull();
    ASSERT_NE(dynamic_cast<Audio::NullAudioDevice*>(device.get()), nullptr);
    auto warnings = log.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::StartsWith("[Audio] No sound: SDL has no audio ("));
}

TEST(AudioOutput, TheSdlDeviceAsksForItsLeadFirst) {
    AudioTest::ScopedAudioDriver driver("dummy");
    auto device = Audio::OpenSdlAudioDevice(48000, 2, 0.05);
    EXPECT_THAT(device->Description(), testing::HasSubstr("dummy"));
    EXPECT_EQ(device->Channels(), 2);
    // The lead of 0.05 s is a twentieth of the rate, 2400 frames at 48000. The device's own rate
    // is used in place of the requested one.
    EXPECT_EQ(device->FramesWanted(0), device->SampleRate() / 20);
}

TEST(AudioOutput, TheNullDeviceTakesTheFramesOfTheClockFromItsFirstFrame) {
    Audio::NullAudioDevice device(48000, 2);
    // The first call only sets the starting time, so a clock already at 5 s does not ask for five
    // seconds of sound.
    EXPECT_EQ(device.FramesWanted(5.0), 0);
    int total = 0;
    double time = 5.0;
    for (int i = 0; i < 60; ++i) total += device.FramesWanted(time += 1.0 / 60);
    // Sixty steps of a sixtieth make one second, and rounding in single steps must not add up to a
    // lost or extra frame.
    EXPECT_EQ(total, 48000);
    EXPECT_EQ(device.FramesWanted(time), 0);
}

}  // namespace

namespace {

TEST(AudioOutput, TheNewestEngineIsCurrentWhateverOrderTheyGoIn) {
    Testing::VirtualLoop loop;
    auto first =
        std::make_unique<Audio::AudioEngine>(loop.Loop(), std::make_unique<Audio::NullAudioDevice>());
    auto second =
        std::make_unique<Audio::AudioEngine>(loop.Loop(), std::make_unique<Audio::NullAudioDevice>());
    EXPECT_EQ(Audio::AudioEngine::Current(), second.get());
    // Destroying the older engine must not clear the pointer to the newer one.
    first.reset();
    EXPECT_EQ(Audio::AudioEngine::Current(), second.get());
    second.reset();
    EXPECT_EQ(Audio::AudioEngine::Current(), nullptr);
}

}  // namespace
