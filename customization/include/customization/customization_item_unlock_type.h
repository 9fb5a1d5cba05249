#pragma once
// How an owned item was obtained; saved by number.
#include <cstdint>

namespace Game::Customization {

enum class CustomizationItemUnlockType : std::int32_t {
    Permanent = 0,     // granted by the game: tutorials, rewards
    RemoteConfig = 1,  // granted by the remote default items and the default look at start-up
};

}  // namespace Game::Customization
