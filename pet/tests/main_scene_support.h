#pragma once
// The generated pet content, made once per test process into a temporary folder, and its
// catalogue.
#include <memory>

#include "engine/assets/asset_catalog.h"
#include "engine/testing/temp_dir.h"
#include "pet_content/content.h"
#include "pet_content/output.h"

namespace MainSceneTesting {

inline const Engine::AssetCatalog& GeneratedCatalog() {
    // Removed when the process ends, after every test that reads it.
    static const StorageTesting::TempDir folder;
    static const Engine::AssetCatalog catalog = [] {
        PetContent::Generate(folder.Path());
        return Engine::AssetCatalog::Load(folder.Path() / PetContent::kCatalogFile);
    }();
    return catalog;
}

}  // namespace MainSceneTesting
