// Reads outside text as settings.json: it may only fail with Engine::SettingsException, and
// settings that were read keep every default key, hold each string member as written, and answer
// every typed getter with a value or System::FormatException.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_settings.h"

namespace {

class DiscardingSink final : public Engine::ILogSink {
  public:
    void Write(const Engine::LogEntry&) override {}
};

void Require(bool condition) {
    if (!condition) std::abort();
}

void ReadEveryGetter(const Engine::AppSettings& settings, const std::string& key) {
    Require(settings.Has(key));
    const std::string& text = settings.GetString(key);
    try {
        (void)settings.GetInt(key);
        Require(!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos);
    } catch (const System::FormatException&) {
    }
    try {
        bool value = settings.GetBool(key);
        Require(text == (value ? "true" : "false"));
    } catch (const System::FormatException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::AddSink(std::make_shared<DiscardingSink>());
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Engine::AppSettings> settings;
    try {
        settings = Engine::AppSettings::Parse(text, "settings.json");
    } catch (const Engine::SettingsException&) {
        return 0;
    }
    for (const auto& [key, value] : Engine::AppSettings::Defaults()) Require(settings->Has(key));
    for (const auto& [key, value] : settings->Values()) ReadEveryGetter(*settings, key);
    // What was read is what the file says: the same parser accepts it and its strings are kept.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    Require(document.is_object());
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) Require(settings->GetString(key) == value.get<std::string>());
    }
    return 0;
}
