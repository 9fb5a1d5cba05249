#pragma once
// The app's asset catalogue: its own entries and the generated pet content's, in one catalogue
// rooted at the two folders' common parent, so that every file stays a path inside it.
#include <filesystem>
#include <memory>

#include "engine/assets/asset_catalog.h"
#include "engine/assets/asset_source.h"

namespace App {

// A catalogue file that is missing is left out with one warning (the pet's scene then shows no
// pet); an empty path is left out silently. A catalogue that cannot be read throws, naming it.
std::shared_ptr<const Engine::AssetCatalog> LoadAppCatalog(const std::filesystem::path& appCatalog,
                                                           const std::filesystem::path& petCatalog);

// The catalogue's files, material documents with their textures (looked up in the catalogue by
// the keys the documents name).
std::shared_ptr<Engine::FileAssetSource> MakeAppAssetSource(
    std::shared_ptr<const Engine::AssetCatalog> catalog);

}  // namespace App
