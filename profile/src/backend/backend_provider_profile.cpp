// The profile document and its device copy.
#include <string>
#include <utility>

#include "engine/datetime.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "json/exceptions.h"
#include "kept_aside.h"
#include "profile/backend/backend_provider.h"

namespace Game::BackendPlatform {

BackendProvider::BackendProvider(std::shared_ptr<Engine::IPreferences> preferences,
                                 std::shared_ptr<SocialPlatforms::ISocialProvider> socialProvider)
    : _preferences(std::move(preferences)), _socialProvider(std::move(socialProvider)) {
    if (!_preferences) throw System::ArgumentNullException("The profile store needs the preferences store");
    if (!_socialProvider) throw System::ArgumentNullException("The profile store needs a sign-in provider");
}

Json::Value BackendProvider::CachedProfile() {
    // Recorded before the read, because the "{}" default makes an absent entry look just like a
    // saved empty profile.
    _deviceCopyMissing = !_preferences->HasKey(LocalCacheKey);
    const std::string text = _preferences->GetString(LocalCacheKey, "{}");
    try {
        Json::Value profile = Json::Parse(text, DeviceCopyLimits);
        // Only an object counts as a profile. Text such as "[]" parses without an exception but
        // falls through to the same path as broken text: set aside, flagged as missing, and
        // answered with an empty object.
        if (profile.is_object()) return profile;
    } catch (const Json::JsonException&) {
    }
    _deviceCopyMissing = true;
    const std::string kept = Detail::KeepAside(Detail::SlotsOf(*_preferences),
                                               std::string(UnreadableCacheKey), text, KeptUnreadableCopies);
    _preferences->Save();
    Engine::Debug::LogError("[Save] The device copy of the profile is no JSON object: it is kept under \"" +
                            kept + "\" and the profile starts empty");
    return Json::Value::object();
}

void BackendProvider::SetCachedProfile(const Json::Value& profile) {
    std::string text = Json::Dump(profile);
    // Checked against the limits CachedProfile parses with, so a copy too large to be read back is
    // never written. The throw comes before the store is touched.
    if (text.size() > DeviceCopyLimits.MaxTextSize)
        throw System::InvalidOperationException(
            "[Save] The profile is " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(DeviceCopyLimits.MaxTextSize) +
            " bytes the device copy may hold: it is not saved and the previous copy is kept");
    _preferences->SetString(LocalCacheKey, text);
    _preferences->Save();
}

// Absent and null both give no value. A version that is not a string is returned as its JSON text,
// so the number 3 gives "3".
std::optional<std::string> BackendProvider::ProfileVersion() const {
    auto found = _userData.find(std::string(AppVersionKey));
    if (found == _userData.end() || found->is_null()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    return Json::Dump(*found);
}

void BackendProvider::SetProfileVersion(std::string_view version) {
    _userData[std::string(AppVersionKey)] = std::string(version);
}

// Replaces the document in memory, so changes not yet saved are lost if this runs again.
void BackendProvider::Initialize() {
    _userData = CachedProfile();
}

// Changes memory only and uses the device's clock. Save calls it first, so the device copy and the
// upload carry the same time.
void BackendProvider::StampUpdateTime() {
    _userData[std::string(TimeKey)] = System::DateTime::Now().ToIsoString();
}

}  // namespace Game::BackendPlatform
