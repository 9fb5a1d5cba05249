#pragma once
// What the machine gives the app: its folders and deployment settings, and the phone-SDK
// stand-ins. The desktop program takes the desktop forms (DesktopPlatform); tests script them.
#include <filesystem>
#include <functional>
#include <memory>

#include "di/container.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/app_settings.h"
#include "engine/storage/credential_store.h"
#include "engine/storage/preferences.h"
#include "sdk/haptics.h"
#include "sdk/permissions/permission_platform.h"
#include "sdk/play_games/play_games_platform.h"
#include "sdk/system_links.h"

namespace App {

struct PlatformServices {
    Engine::AppPaths paths;
    Engine::AppSettings settings;
    // The configuration documents (assets/configs).
    std::filesystem::path configsFolder;
    std::shared_ptr<Engine::IPreferences> preferences;
    // Null: the protected file store in the data folder.
    std::shared_ptr<Engine::ICredentialStore> credentials;
    std::shared_ptr<Sdk::IHaptics> haptics;
    std::shared_ptr<Sdk::Permissions::IPermissionPlatform> permissions;
    std::shared_ptr<Sdk::PlayGames::IPlayGamesPlatform> playGames;
    // Run at every composition, before anything is resolved, with the project container: where a
    // desktop form takes what the project's services decide. May be empty.
    std::function<void(Di::Container& project)> onComposed;
    // The asset catalogues: the app's (assets/catalog.json) and the generated pet content's
    // (<build>/assets/pet/catalog.json). Empty: none.
    std::filesystem::path assetCatalog;
    std::filesystem::path petCatalog;
    // The opener of links and the clipboard. Null: the desktop form, which only logs the links.
    std::shared_ptr<Sdk::ISystemLinks> links;
};

// The desktop forms over the data folder of `paths`: the SQLite preferences and credential
// stores, console haptics, remembered permission answers, and the local sign-in account, whose
// codes come from the backend the project's remote configuration names ("backendUrl", as the
// backend client reads it). Throws Engine::StorageException when the data folder cannot be used;
// a "backendUrl" that is no address is a logged warning (every backend call then fails).
PlatformServices DesktopPlatform(Engine::AppPaths paths, Engine::AppSettings settings,
                                 std::filesystem::path configsFolder);

// The app's asset catalogue: $MOOBLE_ASSETS_DIR/catalog.json, else the source tree's, else
// "assets/catalog.json" beside the working folder.
std::filesystem::path DefaultAssetCatalog();
// The generated pet content's catalogue: the build tree's, else "assets/pet/catalog.json"
// beside the working folder.
std::filesystem::path DefaultPetCatalog();

// The app's configuration documents: $MOOBLE_ASSETS_DIR/configs, else the source tree's, else
// "assets/configs" beside the working folder.
std::filesystem::path DefaultConfigsFolder();

}  // namespace App
