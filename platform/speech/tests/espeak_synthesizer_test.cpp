// The real eSpeak NG: the voices cultures get and the files it writes.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "engine/testing/temp_dir.h"
#include "speech/espeak_synthesizer.h"

namespace Speech {
namespace {

TEST(ESpeakSynthesizerTest, CulturesGetTheirLanguagesVoice) {
    struct Case {
        const char* culture;
        const char* voice;
    };
    // "en_GB" shows the fallback: "en-gb" is not accepted as a voice name, so its language "en" is
    // used.
    for (auto c : {Case{"ru-RU", "ru"}, Case{"en-US", "en-us"}, Case{"en_GB", "en"}, Case{"en", "en"}}) {
        auto voice = ESpeakVoiceFor(c.culture, 1.0f, 1.0f);
        ASSERT_TRUE(voice) << c.culture;
        EXPECT_EQ(voice->name, c.voice);
    }
    // No voice for an unknown language, for an empty culture, or for a name with characters other
    // than letters, digits and dashes.
    EXPECT_FALSE(ESpeakVoiceFor("xx-YY", 1.0f, 1.0f));
    EXPECT_FALSE(ESpeakVoiceFor("", 1.0f, 1.0f));
    EXPECT_FALSE(ESpeakVoiceFor("../en", 1.0f, 1.0f));
}

TEST(ESpeakSynthesizerTest, PitchAndRateScaleFromNormal) {
    auto normal = ESpeakVoiceFor("en", 1.0f, 1.0f);
    auto quick = ESpeakVoiceFor("en", 1.5f, 2.0f);
    // Both factors lie far outside the range: the pitch is capped at 10 and ends at 100, the
    // negative rate becomes 0 and is raised to 80 words a minute.
    auto wild = ESpeakVoiceFor("en", 1e9f, -3.0f);
    ASSERT_TRUE(normal && quick && wild);
    EXPECT_EQ(normal->pitch, 50);
    EXPECT_EQ(normal->wordsPerMinute, 175);
    EXPECT_EQ(quick->pitch, 75);
    EXPECT_EQ(quick->wordsPerMinute, 350);
    EXPECT_EQ(wild->pitch, 100);
    EXPECT_EQ(wild->wordsPerMinute, 80);
}

// Compares lengths rather than samples, so the test does not depend on the exact sound of the
// voice.
TEST(ESpeakSynthesizerTest, TheFileGrowsWithTheText) {
    StorageTesting::TempDir folder;
    auto voice = *ESpeakVoiceFor("en-US", 1.0f, 1.0f);
    SpeakToWav("Hello.", voice, folder / "short.wav");
    SpeakToWav("Hello there, my friend. Shall we play a game in the garden today?", voice,
               folder / "long.wav");
    auto shortClip = Engine::Audio::Wav::Load(folder / "short.wav");
    auto longClip = Engine::Audio::Wav::Load(folder / "long.wav");
    EXPECT_GT(shortClip->Samples(), 0);
    EXPECT_GT(longClip->Samples(), 3 * shortClip->Samples());
    // The partial file has been renamed to the final one, so none is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "short.wav.part"));
}

}  // namespace
}  // namespace Speech
