#include "stand_ins/relay_settings.h"

#include <fstream>
#include <sstream>

#include "engine/exceptions.h"
#include "json/value.h"

namespace StandIns {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

std::string Text(const Json::Value& document, const char* name, const std::string& file) {
    const auto* member = Json::FindMemberIgnoreCase(document, name);
    if (!member || member->is_null()) return {};
    if (!member->is_string()) throw System::Exception(file + ": \"" + name + "\" is not a text");
    return member->get<std::string>();
}

}  // namespace

RelaySettings LoadRelaySettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw System::Exception(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > kMaxSettingsBytes) throw System::Exception(file.string() + ": too large");
    Json::Value document;
    try {
        document = Json::Parse(text.str());
    } catch (const std::exception& error) {
        throw System::Exception(file.string() + ": " + error.what());
    }
    if (!document.is_object()) throw System::Exception(file.string() + ": not a JSON object");
    RelaySettings settings;
    settings.apiKey = Text(document, "relayApiKey", file.string());
    settings.completionsUrl = Text(document, "completionsUrl", file.string());
    settings.completionsModel = Text(document, "completionsModel", file.string());
    settings.completionsApiKey = Text(document, "completionsApiKey", file.string());
    return settings;
}

}  // namespace StandIns
