#pragma once
// The SDK's key-value store over the preferences store (one SQLite file, owner-only), every key
// under "@QUILLO_SDK/" (or another prefix given). Writes go straight to the preferences; nothing is cached in
// between.
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/preferences.h"

namespace QuilloSdk::Core::Utils {

class Storage {
  public:
    static constexpr std::string_view StoragePrefix = "@QUILLO_SDK";

    explicit Storage(std::shared_ptr<Engine::IPreferences> preferences);
    // The same store under another prefix (the analytics hub keeps its own beside the SDK's).
    Storage(std::shared_ptr<Engine::IPreferences> preferences, std::string prefix);

    // The key under the SDK's prefix.
    static std::string GetKey(std::string_view key);
    // The key under this store's prefix.
    std::string FullKey(std::string_view key) const;

    // An absent key reads as "", 0 or 0.0.
    std::string GetString(std::string_view key) const;
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key) const;
    void SetFloat(std::string_view key, float value);
    // A bool kept as an int: any non-zero int reads as true, an absent key as false.
    bool GetBool(std::string_view key) const;
    void SetBoot(std::string_view key, bool value);
    bool HasKey(std::string_view key) const;

    // Keeps a stored text that could not be read under "<key>/UNREADABLE/<unix ms>", never over
    // an earlier one, so that it can be looked at later; returns the key it went to.
    std::string KeepAside(std::string_view key, std::string_view text, long long unixMs);

  private:
    std::shared_ptr<Engine::IPreferences> _preferences;
    std::string _prefix;
};

}  // namespace QuilloSdk::Core::Utils
