#pragma once
// The SDK's key-value store over the preferences store (one SQLite file, owner-only), every key
// under "@QUILLO_SDK/". Writes go straight to the preferences; nothing is cached in between.
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/preferences.h"

namespace QuilloSdk::Core::Utils {

class Storage {
  public:
    static constexpr std::string_view StoragePrefix = "@QUILLO_SDK";

    explicit Storage(std::shared_ptr<Engine::IPreferences> preferences);

    static std::string GetKey(std::string_view key);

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
};

}  // namespace QuilloSdk::Core::Utils
