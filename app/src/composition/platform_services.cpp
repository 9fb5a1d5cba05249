/*
 * Assembles what the app needs from a desktop machine into one PlatformServices value and chooses
 * default locations for catalogs and configs. DesktopPlatform creates the data folder, builds the
 * stores that live in it, and hands them to the platform objects that share them. The backend
 * address isn't known at that stage, so the returned value carries a callback that connects the
 * Play Games platform to a project container once there is one.
 */
#include "app/composition/platform_services.h"

#include <cstdlib>
#include <utility>

#include "engine/exceptions.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "sdk/permissions/desktop_permission_platform.h"
#include "sdk/play_games/desktop_play_games_platform.h"

namespace App {

namespace {

// The remote-configuration key of the backend client's address.
constexpr const char* kBackendUrlKey = "backendUrl";

// Codes are asked of the very backend that redeems them: the address is read at each request
// from the remote configuration of the project composed at the time.
void TakeBackendFromProject(Sdk::PlayGames::DesktopPlayGamesPlatform& playGames, Di::Container& project) {
    // Only a weak pointer is kept, so this source doesn't prolong the container's life. A
    // container that is gone and one without a remote configuration both end in the exception
    // below. The container must be owned by a shared_ptr, or the weak pointer is empty from the
    // start.
    playGames.SetBackendUrlSource([weakProject = project.weak_from_this()] {
        auto container = weakProject.lock();
        auto remoteConfig =
            container ? container->TryResolve<Services::RemoteConfig::IRemoteConfigService>() : nullptr;
        if (!remoteConfig)
            throw System::InvalidOperationException("no remote configuration names the user backend");
        return remoteConfig->GetValue(kBackendUrlKey).StringValue();
    });
}

}  // namespace

PlatformServices DesktopPlatform(Engine::AppPaths paths, Engine::AppSettings settings,
                                 std::filesystem::path configsFolder) {
    // Comes first because the preferences and credentials below are given files inside this
    // folder.
    paths.CreateDataFolder();
    auto preferences = std::make_shared<Engine::Preferences>(paths.DataFile(Engine::Preferences::kFileName));
    auto permissions = std::make_shared<Sdk::Permissions::DesktopPermissionPlatform>(
        preferences, Sdk::Permissions::DesktopPermissionPlatform::PolicyFromSettings(&settings));
    auto credentials =
        std::make_shared<Engine::CredentialStore>(paths.DataFile(Engine::CredentialStore::kFileName));
    auto playGames = Sdk::PlayGames::DesktopPlayGamesPlatform::FromSettings(settings, credentials);
    // Captures a copy of the shared pointer, so the callback still has the platform after
    // playGames is moved from below.
    auto onComposed = [playGames](Di::Container& project) { TakeBackendFromProject(*playGames, project); };
    // Paths and settings are moved from here, so anything that reads them has to stand above. The
    // values are matched to members by position.
    return PlatformServices{
        std::move(paths),       std::move(settings),    std::move(configsFolder),
        std::move(preferences), std::move(credentials), std::make_shared<Sdk::DesktopHaptics>(),
        std::move(permissions), std::move(playGames),   std::move(onComposed),
        DefaultAssetCatalog(),  DefaultPetCatalog()};
}

std::filesystem::path DefaultAssetCatalog() {
    // A variable that is unset or empty is passed over; a set one wins without a check that the
    // file exists, so "/opt/a" gives "/opt/a/catalog.json".
    if (const char* assets = std::getenv("MOOBLE_ASSETS_DIR"); assets && *assets)
        return std::filesystem::path(assets) / "catalog.json";
#ifdef MOOBLE_SOURCE_DIR
    std::filesystem::path source = std::filesystem::path(MOOBLE_SOURCE_DIR) / "assets" / "catalog.json";
    if (std::filesystem::is_regular_file(source)) return source;
#endif
    // Last resort, relative to the working directory and returned unchecked.
    return std::filesystem::path("assets") / "catalog.json";
}

// The environment variable plays no part here: a generated catalog is used if it exists, otherwise
// the relative path.
std::filesystem::path DefaultPetCatalog() {
#ifdef MOOBLE_GENERATED_ASSETS_DIR
    std::filesystem::path generated =
        std::filesystem::path(MOOBLE_GENERATED_ASSETS_DIR) / "pet" / "catalog.json";
    if (std::filesystem::is_regular_file(generated)) return generated;
#endif
    return std::filesystem::path("assets") / "pet" / "catalog.json";
}

// Same order of choice as DefaultAssetCatalog, but tests for a directory.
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
