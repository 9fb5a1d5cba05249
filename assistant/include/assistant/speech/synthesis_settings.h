#pragma once
// The deployment settings of device synthesis.
#include <string_view>

#include "assistant/speech/text_to_speech.h"
#include "engine/storage/app_settings.h"

namespace Services::TextSpeech {

namespace SynthesisSettingKeys {
// Whole real seconds an attempt waits for the synthesiser's answer.
inline constexpr std::string_view AnswerTimeoutSeconds = "speechAnswerTimeoutSeconds";
// Synthesised files kept at most.
inline constexpr std::string_view KeptFiles = "speechKeptFiles";
}  // namespace SynthesisSettingKeys

// The defaults where a setting is absent; a value that is no positive whole number keeps its
// default with one warning.
SynthesisLimits SynthesisLimitsFromSettings(const Engine::AppSettings& settings);

}  // namespace Services::TextSpeech
