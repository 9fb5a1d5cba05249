// The deployment settings of device synthesis: absent, good and bad values.
#include <gtest/gtest.h>

#include "assistant/speech/synthesis_settings.h"
#include "engine/log.h"

namespace Services::TextSpeech {
namespace {

// The first case leaves the setting absent and gets the default silently. "7" gives 7.0 silently,
// while "0", "-3" and "soon" keep the default but log a warning that names the setting.
TEST(SynthesisSettingsTest, PositiveWholeNumbersAreTakenOthersKeepTheDefault) {
    const SynthesisLimits defaults;
    struct Case {
        const char* value;
        double seconds;
        bool warned;
    };
    for (auto c :
         {Case{nullptr, defaults.answerTimeoutSeconds, false}, Case{"7", 7.0, false},
          Case{"0", defaults.answerTimeoutSeconds, true}, Case{"-3", defaults.answerTimeoutSeconds, true},
          Case{"soon", defaults.answerTimeoutSeconds, true}}) {
        // A fresh capture for each case, so a warning from an earlier value can't satisfy a later
        // check.
        Engine::LogCapture log;
        Engine::AppSettings settings;
        if (c.value) settings.Set(SynthesisSettingKeys::AnswerTimeoutSeconds, c.value);
        // This one is good in every case: a refused timeout must not cost the other setting its
        // value.
        settings.Set(SynthesisSettingKeys::KeptFiles, "3");
        auto limits = SynthesisLimitsFromSettings(settings);
        EXPECT_EQ(limits.answerTimeoutSeconds, c.seconds) << (c.value ? c.value : "absent");
        EXPECT_EQ(limits.maxKeptFiles, 3u);
        EXPECT_EQ(log.Contains(Engine::LogType::Warning, "speechAnswerTimeoutSeconds"), c.warned);
    }
}

}  // namespace
}  // namespace Services::TextSpeech
