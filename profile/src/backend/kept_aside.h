#pragma once
// Values that must not be lost but may not stay where they were (a device copy that cannot be
// read, a token the backend refused) are kept aside: each under a key of its own with a time
// stamp, listed under `<base>.keys`. Only a bounded number is kept; the first ever kept stays,
// since it is the one most likely to hold what was lost, and the oldest of the others go.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class IPreferences;
class ICredentialStore;
}  // namespace Engine

namespace Game::BackendPlatform::Detail {

// A store of texts by key.
struct TextSlots {
    std::function<std::optional<std::string>(const std::string& key)> get;
    std::function<void(const std::string& key, const std::string& text)> set;
    std::function<void(const std::string& key)> erase;
};

TextSlots SlotsOf(Engine::IPreferences& preferences);
TextSlots SlotsOf(Engine::ICredentialStore& credentials);

// Keeps `text` under `<base>.<UTC time stamp>` and returns that key.
std::string KeepAside(const TextSlots& slots, const std::string& base, const std::string& text,
                      std::size_t bound);

}  // namespace Game::BackendPlatform::Detail
