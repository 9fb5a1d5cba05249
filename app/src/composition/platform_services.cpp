#include "app/composition/platform_services.h"

#include <cstdlib>
#include <utility>

#include "sdk/permissions/desktop_permission_platform.h"
#include "sdk/play_games/desktop_play_games_platform.h"

namespace App {

PlatformServices DesktopPlatform(Engine::AppPaths paths, Engine::AppSettings settings,
                                 std::filesystem::path configsFolder) {
    paths.CreateDataFolder();
    auto preferences = std::make_shared<Engine::Preferences>(paths.DataFile(Engine::Preferences::kFileName));
    auto permissions = std::make_shared<Sdk::Permissions::DesktopPermissionPlatform>(
        preferences, Sdk::Permissions::DesktopPermissionPlatform::PolicyFromSettings(&settings));
    auto playGames = Sdk::PlayGames::DesktopPlayGamesPlatform::FromSettings(settings);
    return PlatformServices{std::move(paths),
                            std::move(settings),
                            std::move(configsFolder),
                            std::move(preferences),
                            nullptr,
                            std::make_shared<Sdk::DesktopHaptics>(),
                            std::move(permissions),
                            std::move(playGames)};
}

std::filesystem::path DefaultConfigsFolder() {
    if (const char* assets = std::getenv("MOOBLE_ASSETS_DIR"); assets && *assets)
        return std::filesystem::path(assets) / "configs";
#ifdef MOOBLE_SOURCE_DIR
    std::filesystem::path source = std::filesystem::path(MOOBLE_SOURCE_DIR) / "assets" / "configs";
    if (std::filesystem::is_directory(source)) return source;
#endif
    return std::filesystem::path("assets") / "configs";
}

}  // namespace App
