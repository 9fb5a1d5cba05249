#pragma once
// The stand-ins' own settings files: small JSON objects of texts, read whole and bounded, each
// failure a System::Exception that names the file.
#include <filesystem>
#include <string>

#include "json/value.h"

namespace StandIns {

Json::Value ReadSettingsFile(const std::filesystem::path& file);
// The member's text ("" when missing or null); another kind throws.
std::string SettingText(const Json::Value& document, const char* name, const std::filesystem::path& file);

// Takes as long for every key of a length, so that a key cannot be guessed byte by byte.
bool SameSecret(std::string_view given, std::string_view expected);

}  // namespace StandIns
