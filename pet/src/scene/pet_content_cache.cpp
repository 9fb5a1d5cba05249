/*
 * Resolves catalog addresses to files and turns those files into models, node extras, JSON
 * documents, materials, audio clips, item lists and key points. The usual path is PathOf for the
 * file, then a lookup by path string in the map that Store keeps for the result type, then a load
 * on a miss. Raw file contents are kept the same way by Text, which feeds the JSON, controller and
 * material loaders. Controllers and materials are parsed again on each call, though materials
 * share their textures. The maps have no lock of their own, so calls must not overlap between
 * threads.
 */
#include "pet/scene/pet_content_cache.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_source.h"
#include "engine/assets/material_document.h"
#include "engine/audio/wav.h"
#include "engine/exceptions.h"
#include "engine/rendering/texture_2d.h"
#include "pet/appearance/item_configs_reader.h"

namespace Game::Mooble::Scene {

namespace {

// Never destroyed: what scenes share lives as long as the process.
template <class T>
std::unordered_map<std::string, T>& Store() {
    // There is one map for each T, so two loaders that store the same T would share keys and mix
    // up their entries. A new loader needs a value type of its own.
    static auto* store = new std::unordered_map<std::string, T>();
    return *store;
}

// An unknown address and an entry without a file are refused alike, so callers never go on to a
// load with an empty file name.
std::filesystem::path PathOf(const Engine::AssetCatalog& catalog, std::string_view address) {
    const auto* entry = catalog.Find(address);
    if (!entry || entry->file.empty())
        throw System::InvalidOperationException("The pet's content has no file for \"" +
                                                std::string(address) + "\".");
    return catalog.PathOf(*entry);
}

// The reference stays good for the whole process: entries are never erased, and an unordered_map
// does not move its elements when it grows. ReadFile runs before the insertion, so a read that
// throws leaves no entry and the next call tries again.
const std::string& Text(const std::filesystem::path& path) {
    auto& texts = Store<std::string>();
    auto found = texts.find(path.string());
    if (found == texts.end())
        found = texts.emplace(path.string(), Engine::FileAssetSource::ReadFile(path)).first;
    return found->second;
}

// Copying the bytes avoids an unaligned read. The value comes out in the machine's own byte order,
// and the caller must have checked that four bytes exist at this offset.
std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The glTF document of a .glb (its first chunk) or of a .gltf.
Json::Value GltfDocument(const std::filesystem::path& path) {
    const std::string& bytes = Text(path);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that never scans the text.
    if (bytes.rfind("glTF", 0) != 0) return Json::Parse(bytes);
    // The chunk's length sits at byte 12, its type at 16 and its data from 20. The size test comes
    // first because the two reads rely on it. A chunk length of 100 therefore needs a file of at
    // least 120 bytes.
    if (bytes.size() < 20 || ReadU32(bytes, 16) != 0x4E4F534Au ||
        20 + std::size_t{ReadU32(bytes, 12)} > bytes.size())
        throw System::FormatException(path.string() + " has no JSON chunk.");
    return Json::Parse(std::string_view(bytes).substr(20, ReadU32(bytes, 12)));
}

// Negating x switches between glTF's right-handed space and the engine's left-handed one, so (1,
// 2, 3) becomes (-1, 2, 3).
Engine::Vector3 Mirrored(const Json::Value& v) {
    return {-v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

}  // namespace

// The key is the path and not the address, so two addresses that lead to one file share one model.
std::shared_ptr<const Engine::Model> PetContentCache::Model(const Engine::AssetCatalog& catalog,
                                                            std::string_view address) {
    const auto path = PathOf(catalog, address);
    auto& models = Store<std::shared_ptr<const Engine::Model>>();
    auto found = models.find(path.string());
    if (found == models.end()) found = models.emplace(path.string(), Engine::Gltf::Load(path)).first;
    return found->second;
}

// Collects the numeric extras by node name. Nodes with the same name are merged, and the later
// value wins for a repeated key.
const NodeExtras& PetContentCache::ModelNodeExtras(const Engine::AssetCatalog& catalog,
                                                   std::string_view address) {
    const auto path = PathOf(catalog, address);
    auto& extras = Store<NodeExtras>();
    auto found = extras.find(path.string());
    if (found != extras.end()) return found->second;
    NodeExtras read;
    const Json::Value document = GltfDocument(path);
    for (const auto& node : document.value("nodes", Json::Value::array())) {
        if (!node.contains("name") || !node.contains("extras") || !node["extras"].is_object()) continue;
        // The entry is made before the values are looked at, so a node whose extras hold no
        // numbers still appears, with an empty map.
        auto& values = read[node["name"].get<std::string>()];
        for (const auto& [key, value] : node["extras"].items())
            if (value.is_number()) values[key] = value.get<float>();
    }
    // Stored only once the whole document has been read, so an exception on the way leaves nothing
    // half-filled behind.
    return extras.emplace(path.string(), std::move(read)).first->second;
}

// Only the text comes from the cache; Parse runs for each call. The address is passed along as the
// controller's name for Parse.
std::shared_ptr<Engine::AnimatorController> PetContentCache::Controller(const Engine::AssetCatalog& catalog,
                                                                        std::string_view address) {
    return Engine::AnimatorController::Parse(Text(PathOf(catalog, address)), std::string(address));
}

const Json::Value& PetContentCache::Document(const Engine::AssetCatalog& catalog, std::string_view address) {
    const auto path = PathOf(catalog, address);
    auto& documents = Store<Json::Value>();
    auto found = documents.find(path.string());
    if (found == documents.end()) found = documents.emplace(path.string(), Json::Parse(Text(path))).first;
    return found->second;
}

std::shared_ptr<Engine::Material> PetContentCache::Material(const Engine::AssetCatalog& catalog,
                                                            std::string_view address) {
    auto document = Engine::ParseMaterialDocument(Text(PathOf(catalog, address)), std::string(address));
    auto& textures = Store<std::shared_ptr<Engine::Texture2D>>();
    // Texture keys are catalog addresses themselves, so a key without a file makes the whole
    // material fail in PathOf.
    for (const auto& [property, key] : document.textureKeys) {
        const auto path = PathOf(catalog, key);
        auto found = textures.find(path.string());
        if (found == textures.end()) {
            const std::string& bytes = Text(path);
            auto texture = std::make_shared<Engine::Texture2D>(2, 2);
            // The texture is shared by path, so it keeps the name of the key that loaded it first,
            // whichever material asks later.
            texture->SetName(key);
            texture->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            // Inserted after LoadImage, so a texture whose loading throws is not kept for the next
            // material.
            found = textures.emplace(path.string(), std::move(texture)).first;
        }
        document.material->SetTexture(property, found->second);
    }
    return document.material;
}

std::shared_ptr<Engine::AudioClip> PetContentCache::AudioClip(const Engine::AssetCatalog& catalog,
                                                              std::string_view address) {
    const auto path = PathOf(catalog, address);
    auto& clips = Store<std::shared_ptr<Engine::AudioClip>>();
    auto found = clips.find(path.string());
    if (found == clips.end()) found = clips.emplace(path.string(), Engine::Audio::Wav::Load(path)).first;
    return found->second;
}

// The callback gives an empty guid for an address the catalog lacks, where PathOf would throw.
// Guids come from the catalog passed to the call that first reads the list; later calls for the
// same path get that list back.
const std::vector<std::shared_ptr<const Customization::BaseCustomizationItemConfig>>& PetContentCache::Items(
    const Engine::AssetCatalog& catalog) {
    using Items = std::vector<std::shared_ptr<const Customization::BaseCustomizationItemConfig>>;
    const auto path = PathOf(catalog, "Pet/Items");
    auto& items = Store<Items>();
    auto found = items.find(path.string());
    if (found != items.end()) return found->second;
    return items
        .emplace(path.string(),
                 Customization::ItemConfigsReader::Read(Document(catalog, "Pet/Items"), path.string(),
                                                        [&](const std::string& address) {
                                                            const auto* entry = catalog.Find(address);
                                                            return entry ? entry->guid : std::string();
                                                        }))
        .first->second;
}

const std::vector<BakedKeyPoint>& PetContentCache::KeyPoints(const Engine::AssetCatalog& catalog) {
    const auto path = PathOf(catalog, "Pet/BakedKeyPoints");
    auto& keyPoints = Store<std::vector<BakedKeyPoint>>();
    auto found = keyPoints.find(path.string());
    if (found != keyPoints.end()) return found->second;
    std::vector<BakedKeyPoint> read;
    // Positions and normals are both mirrored, so they stay consistent with each other in the
    // engine's space.
    for (const auto& point : Document(catalog, "Pet/BakedKeyPoints").at("keyPoints"))
        read.push_back({point.at("name").get<std::string>(), Mirrored(point.at("position")),
                        Mirrored(point.at("normal"))});
    return keyPoints.emplace(path.string(), std::move(read)).first->second;
}

}  // namespace Game::Mooble::Scene
