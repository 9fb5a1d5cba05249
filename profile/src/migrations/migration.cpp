/*
 * Loads, checks and stores the cached profile, which the preferences hold as one JSON text. A
 * migration works on a loaded copy, and its changes last only once StoreProfile has written them
 * back. Problems go through Fail, which throws with the migration's name in front.
 */
#include "profile/migrations/migration.h"

#include "engine/storage/preferences.h"

namespace Migrations {

Json::Value Migration::LoadProfile() const {
    std::string text = Engine::Preferences::Instance()->GetString(LocalCacheKey, "{}");
    // An empty text is treated like a missing one: both load as an empty object instead of failing
    // to parse.
    if (text.empty()) text = "{}";
    Json::Value profile;
    try {
        profile = Json::Parse(text);
    } catch (const Json::JsonException& error) {
        Fail(std::string("\"") + LocalCacheKey + "\" cannot be read: " + error.what());
    }
    if (!profile.is_object())
        Fail(std::string("\"") + LocalCacheKey + "\" holds a JSON " + Json::KindName(profile) +
             ", not an object");
    // An entry under the empty key is dropped here, so the next StoreProfile writes the profile
    // without it.
    profile.erase("");
    return profile;
}

void Migration::StoreProfile(const Json::Value& profile) {
    Engine::Preferences::Instance()->SetString(LocalCacheKey, Json::Dump(profile));
}

// An empty string counts as no data. A value of another kind, even null, counts as data, and
// PackageText then refuses it.
bool Migration::HasData(const Json::Value& profile, std::string_view key) {
    const auto it = profile.find(key);
    if (it == profile.end()) return false;
    return !(it->is_string() && it->get_ref<const std::string&>().empty());
}

// The result refers into `profile` and is valid only while that entry exists unchanged.
const std::string& Migration::PackageText(const Json::Value& profile, const std::string& key) const {
    const auto it = profile.find(key);
    if (it == profile.end()) Fail("the profile has no package \"" + key + "\"");
    if (!it->is_string()) Fail("package \"" + key + "\" is a JSON " + Json::KindName(*it) + ", not text");
    return it->get_ref<const std::string&>();
}

void Migration::Fail(const std::string& problem) const {
    throw MigrationException(_fullTypeName + ": " + problem);
}

void Migration::LogNote(std::string_view message) const {
    Engine::Debug::Log(_fullTypeName + ": " + std::string(message));
}

}  // namespace Migrations
