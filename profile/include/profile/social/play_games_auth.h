#pragma once
#include <string>

namespace SocialPlatforms {

// The Play Games auth record. The provider sends its code as plain text and does not use this.
struct PlayGamesAuth {
    std::string Code;
};

}  // namespace SocialPlatforms
