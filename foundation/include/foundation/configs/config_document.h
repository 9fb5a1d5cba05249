#pragma once
// Configuration documents: JSON files under the app's configuration folder, read into the typed
// configuration classes through their nlohmann conversions.
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/exceptions.h"
#include "json/exceptions.h"
#include "json/value.h"

namespace Configs {

// A document that is missing, unreadable, not JSON or does not fit its class. The message names
// the file and what is wrong with it.
class ConfigDocumentException : public System::Exception {
  public:
    using System::Exception::Exception;
};

// The parsed document. Throws ConfigDocumentException.
Json::Value LoadConfigDocument(const std::filesystem::path& file);

// Throws Json::TypeMismatchException for a member `object` has that is not in `known`, so a
// misspelt member is not silently ignored.
void RequireKnownMembers(const Json::Value& object, std::initializer_list<std::string_view> known,
                         std::string_view typeName);

// The document read into T with T's from_json. Throws ConfigDocumentException.
template <class T>
T LoadConfig(const std::filesystem::path& file) {
    Json::Value json = LoadConfigDocument(file);
    try {
        return json.template get<T>();
    } catch (const nlohmann::json::exception& error) {
        throw ConfigDocumentException("The configuration document \"" + file.string() +
                                      "\" does not fit: " + error.what());
    } catch (const Json::JsonException& error) {
        throw ConfigDocumentException("The configuration document \"" + file.string() +
                                      "\" does not fit: " + error.what());
    }
}

}  // namespace Configs
