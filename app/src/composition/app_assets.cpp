/*
 * Merges the app's and the pet's asset catalogues into one with a common root folder, and builds
 * the asset source that decodes materials. A catalogue with no path is skipped silently and one
 * that is not found with a warning, so the merged one may be partial or empty.
 */
#include "app/composition/app_assets.h"

#include <string>
#include <vector>

#include "engine/log.h"
#include "pet/scene/pet_content_cache.h"

namespace App {

namespace {

// Compares whole path components, not characters: /a/b/app and /a/b/pet give /a/b, while /a/b1 and
// /a/b2 give /a. An empty list gives an empty path.
std::filesystem::path CommonParent(const std::vector<std::filesystem::path>& folders) {
    if (folders.empty()) return {};
    std::filesystem::path common = folders.front();
    for (const auto& folder : folders) {
        std::filesystem::path shared;
        for (auto a = common.begin(), b = folder.begin(); a != common.end() && b != folder.end() && *a == *b;
             ++a, ++b)
            shared /= *a;
        common = shared;
    }
    return common;
}

}  // namespace

std::shared_ptr<const Engine::AssetCatalog> LoadAppCatalog(const std::filesystem::path& appCatalog,
                                                           const std::filesystem::path& petCatalog) {
    std::vector<Engine::AssetCatalog> parts;
    for (const auto& file : {appCatalog, petCatalog}) {
        if (file.empty()) continue;
        if (!std::filesystem::is_regular_file(file)) {
            Engine::Debug::LogWarning("[App] No asset catalogue at " + file.string() +
                                      ": its assets are left out" +
                                      (file == petCatalog ? " and the pet's scene shows no pet" : ""));
            continue;
        }
        // Made absolute and normalised, so that relative paths or ".." do not hide a shared folder
        // from CommonParent.
        parts.push_back(Engine::AssetCatalog::Load(std::filesystem::absolute(file).lexically_normal()));
    }
    std::vector<std::filesystem::path> roots;
    for (const auto& part : parts) roots.push_back(part.Root());
    const auto root = CommonParent(roots);
    auto catalog = std::make_shared<Engine::AssetCatalog>(root);
    for (const auto& part : parts)
        for (auto entry : part.Entries()) {
            // Moves the path to the common root: x.bin in /a/b/pet becomes pet/x.bin when the root
            // is /a/b. Entries without a file are added unchanged.
            if (!entry.file.empty())
                entry.file = (part.PathOf(entry).lexically_relative(root)).generic_string();
            catalog->Add(std::move(entry));
        }
    return catalog;
}

std::shared_ptr<Engine::FileAssetSource> MakeAppAssetSource(
    std::shared_ptr<const Engine::AssetCatalog> catalog) {
    auto source = std::make_shared<Engine::FileAssetSource>();
    // The captured pointer keeps the catalogue alive for as long as the decoder exists.
    source->SetDecoder(Engine::AssetKind::Material, [catalog](const Engine::AssetLocation& location) {
        return Engine::AnyAsset(
            Game::Mooble::Scene::PetContentCache::Material(*catalog, location.entry.address));
    });
    return source;
}

}  // namespace App
