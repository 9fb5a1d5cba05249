/*
 * Keeps preferences in a map whose values are a string, an int or a float. The getters share Find,
 * which matches both key and type, and otherwise return the caller's default.
 */
#include "engine/storage/memory_preferences.h"

namespace Engine {

// Null when the key is missing and also when its value has another type: after SetInt("a", 1),
// GetFloat("a", 2) returns 2.
template <class T>
const T* MemoryPreferences::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    const auto* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    // Replaces an earlier value under the key, whatever its type was.
    _values.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    _values.insert_or_assign(std::string(key), value);
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), value);
}

// Ignores the type, so it can be true while a getter still returns its default.
bool MemoryPreferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

}  // namespace Engine
