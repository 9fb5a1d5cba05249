/*
 * Loads a settings file as a JSON object, takes single texts out of it, and compares keys.
 */
#include "settings_file.h"

#include <fstream>
#include <sstream>

#include "engine/exceptions.h"

namespace StandIns {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

}  // namespace

Json::Value ReadSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw System::Exception(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Checked before parsing: 65536 bytes pass, one more throws.
    if (text.str().size() > kMaxSettingsBytes) throw System::Exception(file.string() + ": too large");
    Json::Value document;
    try {
        document = Json::Parse(text.str());
    } catch (const std::exception& error) {
        // Parser errors are thrown anew so that the message begins with the file.
        throw System::Exception(file.string() + ": " + error.what());
    }
    if (!document.is_object()) throw System::Exception(file.string() + ": not a JSON object");
    return document;
}

std::string SettingText(const Json::Value& document, const char* name, const std::filesystem::path& file) {
    // The name matches in upper or lower case.
    const auto* member = Json::FindMemberIgnoreCase(document, name);
    if (!member || member->is_null()) return {};
    if (!member->is_string()) throw System::Exception(file.string() + ": \"" + name + "\" is not a text");
    return member->get<std::string>();
}

bool SameSecret(std::string_view given, std::string_view expected) {
    // Lengths are compared openly. Two empty texts count as equal, so a caller must rule out an
    // empty key itself.
    if (given.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

}  // namespace StandIns
