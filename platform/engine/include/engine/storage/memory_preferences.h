/*
 * Keeps every preference in one map from key to a variant of int, float or string, so a key holds
 * a single value of a single type at a time, and the contents last only as long as the object.
 */
#pragma once
// Preferences kept in memory, for tests and tools; same typing rules as the store on disk.
#include <map>
#include <string>
#include <variant>

#include "engine/storage/preferences.h"

namespace Engine {

class MemoryPreferences final : public IPreferences {
  public:
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { _values.clear(); }
    void Save() override {}

    // Counts keys, not writes: "a" set as 1 and then as 2.5 is one entry.
    std::size_t Count() const { return _values.size(); }

  private:
    using Value = std::variant<int, float, std::string>;
    template <class T>
    const T* Find(std::string_view key) const;

    // std::less<> lets a string_view be looked up without building a std::string first.
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace Engine
