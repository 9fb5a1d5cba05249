/*
 * Reads the limits for speech synthesis from the app settings, each falling back to its default in
 * SynthesisLimits when its setting is absent or unusable.
 */
#include "assistant/speech/synthesis_settings.h"

#include <optional>
#include <string>

#include "engine/log.h"

namespace Services::TextSpeech {
namespace {

// A positive whole number, or nothing (with a warning for a value of another form).
std::optional<int> PositiveSetting(const Engine::AppSettings& settings, std::string_view key) {
    // An absent key is normal and gives no warning.
    if (!settings.Has(key)) return std::nullopt;
    try {
        // A failure inside GetInt is swallowed, so such a value ends at the same warning as zero
        // or a negative number instead of stopping the caller.
        if (int value = settings.GetInt(key); value > 0) return value;
    } catch (const std::exception&) {
    }
    Engine::Debug::LogWarning("[Settings] " + std::string(key) +
                              " is no positive whole number; the default is used");
    return std::nullopt;
}

}  // namespace

SynthesisLimits SynthesisLimitsFromSettings(const Engine::AppSettings& settings) {
    SynthesisLimits limits;
    if (auto seconds = PositiveSetting(settings, SynthesisSettingKeys::AnswerTimeoutSeconds))
        limits.answerTimeoutSeconds = *seconds;
    if (auto files = PositiveSetting(settings, SynthesisSettingKeys::KeptFiles))
        limits.maxKeptFiles = static_cast<std::size_t>(*files);
    return limits;
}

}  // namespace Services::TextSpeech
