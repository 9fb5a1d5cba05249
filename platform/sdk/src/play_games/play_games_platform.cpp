/*
 * Holds the one platform object that the whole process shares. SetInstance must run before
 * Instance, which throws while none is set; setting null removes the current one.
 */
#include "sdk/play_games/play_games_platform.h"

#include <utility>

#include "engine/exceptions.h"

namespace Sdk::PlayGames {

namespace {
// A static inside the function is built on first use, so even another file's static initialiser
// can set the platform.
std::shared_ptr<IPlayGamesPlatform>& Current() {
    static std::shared_ptr<IPlayGamesPlatform> platform;
    return platform;
}
}  // namespace

const char* ToString(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success:
            return "Success";
        case SignInStatus::InternalError:
            return "InternalError";
        case SignInStatus::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

std::shared_ptr<IPlayGamesPlatform> PlayGamesPlatform::Instance() {
    auto platform = Current();
    if (!platform) throw System::InvalidOperationException("No Play Games platform is set");
    return platform;
}

void PlayGamesPlatform::SetInstance(std::shared_ptr<IPlayGamesPlatform> platform) {
    Current() = std::move(platform);
}

}  // namespace Sdk::PlayGames
