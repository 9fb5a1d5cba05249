#pragma once
// The asset catalogue: every asset the app loads by address or GUID, with its kind and where it
// comes from (a file under the catalogue's folder, or for object templates a builder registered
// in code).
//
// Its document (assets/catalog.json):
//     {"version": 1, "assets": [
//       {"address": "Materials/Lips/Red", "guid": "6f1c0e5ab2d94c3e8a7f90d1e2b3c4d5",
//        "kind": "Material", "file": "materials/lips_red.json"},
//       {"address": "Screens/MainScreen", "guid": "...", "kind": "Template", "builder":
//       "Screens/MainScreen"}]}
// Kinds: "Template" (a builder), "Sprite", "Material", "VideoClip", "Model", "Texture", "AudioClip",
// "TextAsset", "AnimatorController" (a file each; a sprite's file is a PNG, or a sprite sheet's
// document holding the sprite named by the address's last part; a model's a glTF file, loaded as a
// template; a texture's a PNG; an audio clip's a WAV; a text asset's any text, JSON documents
// included; an animator controller's its document). A GUID is 32
// lower-case hexadecimal digits; addresses and GUIDs are unique across the catalogue; files are
// relative paths inside the catalogue's folder.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/objects/instantiate.h"

namespace Engine {

enum class AssetKind {
    Template,
    Sprite,
    Material,
    VideoClip,
    Model,
    Texture,
    AudioClip,
    TextAsset,
    AnimatorController,
};

std::string_view ToString(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view text);
// 32 lower-case hexadecimal digits.
bool IsAssetGuid(std::string_view text);

struct AssetEntry {
    std::string address;
    std::string guid;
    AssetKind kind = AssetKind::Template;
    // Relative to the catalogue's folder; empty for templates.
    std::string file;
    // The registered builder of a template.
    std::string builder;
};

class AssetCatalog {
  public:
    explicit AssetCatalog(std::filesystem::path root = {});

    // Throws System::FormatException naming the faulty entry.
    static AssetCatalog Parse(std::string_view document, std::filesystem::path root);
    // The catalogue file's folder is its root.
    static AssetCatalog Load(const std::filesystem::path& file);

    // Throws System::ArgumentException for an entry that breaks the rules above.
    void Add(AssetEntry entry);
    // A template known only to code: its builder is registered under its address.
    void AddTemplate(std::string address, std::string guid, Template::Builder builder);
    void RegisterBuilder(std::string name, Template::Builder builder);

    // By address or by GUID; null when neither matches.
    const AssetEntry* Find(std::string_view key) const;
    const Template::Builder* FindBuilder(std::string_view name) const;
    std::filesystem::path PathOf(const AssetEntry& entry) const;
    const std::filesystem::path& Root() const { return _root; }
    const std::vector<AssetEntry>& Entries() const { return _entries; }

  private:
    std::filesystem::path _root;
    std::vector<AssetEntry> _entries;
    std::unordered_map<std::string, std::size_t> _byKey;
    std::map<std::string, Template::Builder, std::less<>> _builders;
};

}  // namespace Engine
