/*
 * Puts a prefix and a slash before each key, so its entries stay apart from others in the same
 * preferences store. Reads and writes go through FullKey, so callers pass keys without the prefix.
 */
#include "ads_analytics/quillo/storage.h"

#include <utility>

#include "engine/exceptions.h"

namespace QuilloSdk::Core::Utils {

Storage::Storage(std::shared_ptr<Engine::IPreferences> preferences)
    : Storage(std::move(preferences), std::string(StoragePrefix)) {}

Storage::Storage(std::shared_ptr<Engine::IPreferences> preferences, std::string prefix)
    : _preferences(std::move(preferences)), _prefix(std::move(prefix)) {
    if (!_preferences) throw System::ArgumentNullException("preferences");
}

// Uses the default StoragePrefix even when the instance was given another; FullKey follows the
// instance.
std::string Storage::GetKey(std::string_view key) {
    std::string full(StoragePrefix);
    full += '/';
    full += key;
    return full;
}

std::string Storage::FullKey(std::string_view key) const {
    std::string full = _prefix;
    full += '/';
    full += key;
    return full;
}

std::string Storage::GetString(std::string_view key) const {
    return _preferences->GetString(FullKey(key));
}
void Storage::SetString(std::string_view key, std::string_view value) {
    _preferences->SetString(FullKey(key), value);
}
int Storage::GetInt(std::string_view key) const {
    return _preferences->GetInt(FullKey(key));
}
void Storage::SetInt(std::string_view key, int value) {
    _preferences->SetInt(FullKey(key), value);
}
float Storage::GetFloat(std::string_view key) const {
    return _preferences->GetFloat(FullKey(key));
}
void Storage::SetFloat(std::string_view key, float value) {
    _preferences->SetFloat(FullKey(key), value);
}
// Booleans are stored as the ints 1 and 0, and any non-zero int reads as true.
bool Storage::GetBool(std::string_view key) const {
    return GetInt(key) != 0;
}
void Storage::SetBoot(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}
bool Storage::HasKey(std::string_view key) const {
    return _preferences->HasKey(FullKey(key));
}

// Saves text under a new key without overwriting an earlier copy. If stamps 1000 and 1001 are
// taken, it uses key/UNREADABLE/1002. The returned key has no prefix, so it can be passed back to
// the other methods.
std::string Storage::KeepAside(std::string_view key, std::string_view text, long long unixMs) {
    std::string aside;
    for (long long stamp = unixMs;; ++stamp) {
        aside = std::string(key) + "/UNREADABLE/" + std::to_string(stamp);
        if (!HasKey(aside)) break;
    }
    SetString(aside, text);
    return aside;
}

}  // namespace QuilloSdk::Core::Utils
