/*
 * Answers requests for the user id and the auth data with tasks that are already completed, taking
 * its values from a cached GUID text and the preferences, so no platform is contacted.
 */
#include "profile/social/mock_provider.h"

#include <utility>

#include "json/guid.h"

namespace SocialPlatforms {

MockProvider::MockProvider(std::shared_ptr<Engine::IPreferences> preferences)
    : _preferences(std::move(preferences)) {}

Async::Task<std::optional<std::string>> MockProvider::GetUserId() {
    // Filled only while unset, so an id already held is returned unchanged.
    if (!_id) _id = System::Guid::Empty.ToString();
    return Async::Task<std::optional<std::string>>::FromResult(_id);
}

Async::Task<std::optional<Json::Value>> MockProvider::GetAuthData() {
    Json::Value document = Json::Value::object();
    document["id"] = "editor";
    document["previous_id"] = SavedStandaloneUserId();
    return Async::Task<std::optional<Json::Value>>::FromResult(
        std::optional<Json::Value>(std::move(document)));
}

std::string MockProvider::SavedStandaloneUserId() const {
    return Preferences().GetString(SavedStandaloneUserIdKey, "");
}

void MockProvider::SetSavedStandaloneUserId(const std::string& value) {
    Preferences().SetString(SavedStandaloneUserIdKey, value);
}

Engine::IPreferences& MockProvider::Preferences() const {
    // An injected store wins; otherwise the shared instance is looked up at each call, not at
    // construction.
    return _preferences ? *_preferences : *Engine::Preferences::Instance();
}

}  // namespace SocialPlatforms
