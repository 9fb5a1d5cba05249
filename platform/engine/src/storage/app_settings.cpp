#include "engine/storage/app_settings.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace Engine {

namespace {
constexpr std::string_view kTag = "[Settings] ";

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > AppSettings::kMaxFileBytes) {
            error = "is larger than " + std::to_string(AppSettings::kMaxFileBytes) + " bytes";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return text;
}
}  // namespace

AppSettings::AppSettings() : _values(Defaults()) {}

AppSettings AppSettings::Load(const std::filesystem::path& file) {
    AppSettings settings;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec) return settings;

    std::string error;
    auto text = ReadSmallFile(file, error);
    if (!text) {
        Debug::LogError(std::string(kTag) + file.string() + " " + error + "; using the default settings");
        return settings;
    }
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        Debug::LogError(std::string(kTag) + file.string() +
                        " is not a JSON object; using the default settings");
        return settings;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            settings.Set(key, value.get<std::string>());
        } else if (value.is_number() || value.is_boolean()) {
            settings.Set(key, value.dump());
        } else {
            Debug::LogWarning(std::string(kTag) + "\"" + key + "\" in " + file.string() +
                              " is not a text, number or boolean; it is ignored");
        }
    }
    return settings;
}

const std::string& AppSettings::GetString(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) throw System::KeyNotFoundException("no setting \"" + std::string(key) + "\"");
    return it->second;
}

int AppSettings::GetInt(std::string_view key) const {
    const std::string& text = GetString(key);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw System::FormatException("setting \"" + std::string(key) + "\" is not a whole number");
    return value;
}

bool AppSettings::GetBool(std::string_view key) const {
    const std::string& text = GetString(key);
    if (text == "true") return true;
    if (text == "false") return false;
    throw System::FormatException("setting \"" + std::string(key) + "\" is not true or false");
}

}  // namespace Engine
