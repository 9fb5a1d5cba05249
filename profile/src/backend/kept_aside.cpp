/*
 * Stores a text under a fresh time-stamped key and keeps a JSON list of those keys beside it, so
 * that older entries can be found and dropped. The same steps serve preferences and credentials,
 * since both are first wrapped as three functions on text slots. Each call reads the list, extends
 * it, trims it and writes it back, so two calls for one base must not interleave.
 */
#include "kept_aside.h"

#include <utility>
#include <vector>

#include "engine/datetime.h"
#include "engine/storage/credential_store.h"
#include "engine/storage/preferences.h"
#include "json/value.h"

namespace Game::BackendPlatform::Detail {

namespace {

// A list that cannot be read starts afresh: what it named stays stored.
std::vector<std::string> ReadKeys(const TextSlots& slots, const std::string& listKey) {
    std::vector<std::string> keys;
    auto text = slots.get(listKey);
    if (!text) return keys;
    try {
        Json::Value list = Json::Parse(*text);
        if (!list.is_array()) return keys;
        for (const auto& key : list)
            if (key.is_string()) keys.push_back(key.get<std::string>());
    } catch (const std::exception&) {
    }
    return keys;
}

}  // namespace

// The functions hold a reference, so `preferences` must outlive the slots made from it.
TextSlots SlotsOf(Engine::IPreferences& preferences) {
    return TextSlots{
        [&preferences](const std::string& key) -> std::optional<std::string> {
            // Asking first keeps a missing key apart from a stored empty text.
            if (!preferences.HasKey(key)) return std::nullopt;
            return preferences.GetString(key);
        },
        [&preferences](const std::string& key, const std::string& text) { preferences.SetString(key, text); },
        [&preferences](const std::string& key) { preferences.DeleteKey(key); }};
}

TextSlots SlotsOf(Engine::ICredentialStore& credentials) {
    return TextSlots{
        [&credentials](const std::string& key) { return credentials.Get(key); },
        [&credentials](const std::string& key, const std::string& text) { credentials.Set(key, text); },
        [&credentials](const std::string& key) { credentials.Delete(key); }};
}

std::string KeepAside(const TextSlots& slots, const std::string& base, const std::string& text,
                      std::size_t bound) {
    const std::string listKey = base + ".keys";
    std::vector<std::string> keys = ReadKeys(slots, listKey);
    const std::string stamped = base + "." + System::DateTime::UtcNow().ToIsoString();
    std::string key = stamped;
    // Texts kept within the same stamp get keys of their own: the second ends in "-2", the third
    // in "-3", and nothing already stored is overwritten.
    for (int n = 2; slots.get(key); ++n) key = stamped + "-" + std::to_string(n);
    slots.set(key, text);
    keys.push_back(key);
    // Removal starts at index 1, so the first key stays. With a bound of 3 and keys a, b, c, d, b
    // goes and a, c, d remain. Bounds of 0 and 1 drop nothing: at 1, the entry at index 1 could be
    // the text just kept.
    while (bound >= 2 && keys.size() > bound) {
        slots.erase(keys[1]);
        keys.erase(keys.begin() + 1);
    }
    Json::Value list = Json::Value::array();
    for (const auto& k : keys) list.push_back(k);
    slots.set(listKey, Json::Dump(list));
    return key;
}

}  // namespace Game::BackendPlatform::Detail
