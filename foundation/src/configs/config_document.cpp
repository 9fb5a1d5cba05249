/*
 * Loads a configuration file into a JSON value and checks objects for unexpected members.
 * LoadConfigDocument tests the file's kind and size before reading it whole, and reports the
 * failures it detects as a ConfigDocumentException naming the file. RequireKnownMembers works on
 * the parsed value and throws Json::TypeMismatchException instead.
 */
#include "foundation/configs/config_document.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace Configs {

namespace {
constexpr std::uintmax_t kMaxDocumentBytes = 4 * 1024 * 1024;
}

Json::Value LoadConfigDocument(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a directory or an unreachable
    // path is reported as missing too.
    if (!std::filesystem::is_regular_file(file, error))
        throw ConfigDocumentException("The configuration document \"" + name + "\" is missing");
    auto size = std::filesystem::file_size(file, error);
    // The limit is inclusive: 4194304 bytes pass, 4194305 do not.
    if (error || size > kMaxDocumentBytes)
        throw ConfigDocumentException("The configuration document \"" + name + "\" cannot be read" +
                                      (error ? ": " + error.message() : std::string(": it is too large")));
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    if (!stream.good() && !stream.eof())
        throw ConfigDocumentException("The configuration document \"" + name + "\" cannot be read");
    try {
        return Json::Parse(text.str());
    } catch (const Json::JsonException& parseError) {
        throw ConfigDocumentException("The configuration document \"" + name +
                                      "\" is not valid JSON: " + parseError.what());
    }
}

void RequireKnownMembers(const Json::Value& object, std::initializer_list<std::string_view> known,
                         std::string_view typeName) {
    if (!object.is_object())
        throw Json::TypeMismatchException("A " + std::string(typeName) + " is a JSON object, not " +
                                          Json::KindName(object));
    // Looks only for extras; a known name that is absent passes here and is left to the caller's
    // at().
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (auto name : known) found = found || name == key;
        if (!found)
            throw Json::TypeMismatchException(std::string(typeName) + " has no member \"" + key + "\"");
    }
}

}  // namespace Configs
