#pragma once
// A small typed map that lives in the preferences store under a prefix: the value of key K in
// the preference "<prefix>/K", the keys in "<prefix>/__dic_keys__" joined with ",".
//
// The key list starts with an empty key when no list was stored; stored lists begin with that
// empty entry (",A,B"), so the empty key stays. A key may not contain ",", which would split it
// into several keys at the next load. A prefix belongs to one dictionary object: the list is
// read once, by the constructor.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/preferences.h"

namespace Utils::Persistent::Base {

template <class T>
class PersistentDictionary {
  public:
    static constexpr std::string_view kPrefsStorageKey = "__dic_keys__";
    // Entries in key-list order.
    using Entries = std::vector<std::pair<std::string, T>>;

    PersistentDictionary(std::string uniquePrefixKey, std::shared_ptr<Engine::IPreferences> preferences)
        : _keysPrefix(std::move(uniquePrefixKey)), _preferences(std::move(preferences)) {
        if (!_preferences) throw System::ArgumentNullException("preferences");
        _existingKeys = ReadKeyList();
    }
    // Over the app's preferences store (Engine::Preferences::Instance()).
    explicit PersistentDictionary(std::string uniquePrefixKey)
        : PersistentDictionary(std::move(uniquePrefixKey), Engine::Preferences::Instance()) {}

    virtual ~PersistentDictionary() = default;
    PersistentDictionary(const PersistentDictionary&) = delete;
    PersistentDictionary& operator=(const PersistentDictionary&) = delete;

    virtual T Get(std::string_view key, T defaultValue) const {
        return GetPrefValue(GetKeyWithPrefix(key), std::move(defaultValue));
    }

    // Throws System::ArgumentException for a key with a comma, before anything is written.
    virtual void Set(std::string_view key, T value) {
        if (key.find(',') != std::string_view::npos) {
            throw System::ArgumentException("key \"" + std::string(key) +
                                            "\" of the persistent dictionary \"" + _keysPrefix +
                                            "\" contains a comma, which separates its stored key list");
        }
        SetPrefValue(GetKeyWithPrefix(key), std::move(value));
        TryAddKey(key);
    }

    virtual bool Has(std::string_view key) const { return _preferences->HasKey(GetKeyWithPrefix(key)); }

    virtual void Delete(std::string_view key) {
        _preferences->DeleteKey(GetKeyWithPrefix(key));
        TryRemoveKey(key);
    }

    // One entry per listed key, read with the default of T.
    Entries ToDictionary() const {
        Entries entries;
        entries.reserve(_existingKeys.size());
        for (const auto& key : _existingKeys) entries.emplace_back(key, Get(key, T{}));
        return entries;
    }

    std::string GetKeyWithPrefix(std::string_view key) const {
        std::string full = _keysPrefix;
        full += '/';
        full += key;
        return full;
    }

  protected:
    // `key` is the full preference name.
    virtual T GetPrefValue(const std::string& key, T defaultValue) const = 0;
    virtual void SetPrefValue(const std::string& key, T value) = 0;

    Engine::IPreferences& Preferences() const { return *_preferences; }

    void TryAddKey(std::string_view key) {
        if (std::find(_existingKeys.begin(), _existingKeys.end(), key) != _existingKeys.end()) return;
        _existingKeys.emplace_back(key);
        WriteKeyList();
    }

    void TryRemoveKey(std::string_view key) {
        auto it = std::find(_existingKeys.begin(), _existingKeys.end(), key);
        if (it == _existingKeys.end()) return;
        _existingKeys.erase(it);
        WriteKeyList();
    }

  private:
    // A stored list that names a key twice (written by other code or damaged) is read with the
    // repeat dropped and a warning: one bad value must not stop every launch. The list on disk is
    // put right by the next write.
    std::vector<std::string> ReadKeyList() const {
        std::vector<std::string> keys;
        for (auto& key : Split(_preferences->GetString(GetKeyWithPrefix(kPrefsStorageKey), ""))) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(std::move(key));
            } else {
                Engine::Debug::LogWarning("[PersistentDictionary] the key list of \"" + _keysPrefix +
                                          "\" names \"" + key + "\" more than once; the repeat is dropped");
            }
        }
        return keys;
    }

    static std::vector<std::string> Split(std::string_view text) {
        std::vector<std::string> pieces;
        for (std::size_t start = 0;;) {
            std::size_t comma = text.find(',', start);
            pieces.emplace_back(text.substr(start, comma - start));
            if (comma == std::string_view::npos) return pieces;
            start = comma + 1;
        }
    }

    void WriteKeyList() {
        std::string joined;
        for (std::size_t i = 0; i < _existingKeys.size(); ++i) {
            if (i > 0) joined += ',';
            joined += _existingKeys[i];
        }
        _preferences->SetString(GetKeyWithPrefix(kPrefsStorageKey), joined);
    }

    std::vector<std::string> _existingKeys;
    std::string _keysPrefix;
    std::shared_ptr<Engine::IPreferences> _preferences;
};

}  // namespace Utils::Persistent::Base
