#pragma once
// A provider for running without a platform account: a fixed user id and the auth document
// {"id": "editor", "previous_id": SavedStandaloneUserId}, sent through the default body.
#include <memory>
#include <optional>
#include <string>

#include "engine/storage/preferences.h"
#include "json/value.h"
#include "profile/social/social_provider.h"

namespace SocialPlatforms {

class MockProvider final : public SocialProvider<Json::Value> {
  public:
    static constexpr const char* SavedStandaloneUserIdKey = "SavedStandaloneUserId";

    // Over the app's preferences store, looked up at each use.
    MockProvider() = default;
    explicit MockProvider(std::shared_ptr<Engine::IPreferences> preferences);

    // The all-zero identifier as text, made at the first call and kept.
    Async::Task<std::optional<std::string>> GetUserId() override;
    Async::Task<std::optional<Json::Value>> GetAuthData() override;

    // The preference "SavedStandaloneUserId"; empty when absent.
    std::string SavedStandaloneUserId() const;
    void SetSavedStandaloneUserId(const std::string& value);

  private:
    Engine::IPreferences& Preferences() const;

    std::shared_ptr<Engine::IPreferences> _preferences;
    std::optional<std::string> _id;
};

}  // namespace SocialPlatforms
