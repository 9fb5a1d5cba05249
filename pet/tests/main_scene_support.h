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
    // Never destroyed: the folder outlives every test of the process.
    static auto* folder = new StorageTesting::TempDir();
    static const auto* catalog = [] {
        PetContent::Generate(folder->Path());
        return new Engine::AssetCatalog(
            Engine::AssetCatalog::Load(folder->Path() / PetContent::kCatalogFile));
    }();
    return *catalog;
}

}  // namespace MainSceneTesting
