#pragma once
// Where the asset system gets an asset's object from. The file source reads and decodes the
// catalogue's files; tests put an Engine::ScriptedAssetSource in its place.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "async/task.h"
#include "engine/assets/any_asset.h"
#include "engine/assets/asset_catalog.h"

namespace Engine {

class SpriteSheet;

// One catalogued asset, resolved: its entry, its file (empty for templates) and its builder
// (templates only; empty when none is registered).
struct AssetLocation {
    AssetEntry entry;
    std::filesystem::path path;
    Template::Builder builder;
};

class IAssetSource {
  public:
    virtual ~IAssetSource() = default;
    // The asset's object; fails with the reason when it cannot be had.
    virtual Async::Task<AnyAsset> Load(AssetLocation location) = 0;
};

// Decodes per kind: a template becomes an Engine::Template from its builder, a material document
// an Engine::Material, a sprite file an Engine::SpriteData with its bytes, a sprite whose file is
// a sprite sheet's document (".json") the Engine::Sprite of the sheet named by the address's last
// part ("ui_kit/Panel": "Panel"; the sheet read once for all its sprites), a video clip an
// Engine::VideoClip with its path (the file must exist), a model an Engine::Template that builds
// it (engine/assets/model.h), a texture an Engine::Texture2D, an audio clip an Engine::AudioClip, a
// text asset an Engine::TextAsset, an animator controller an Engine::AnimatorController. Each load
// ends in a later frame.
class FileAssetSource final : public IAssetSource {
  public:
    using Decoder = std::function<AnyAsset(const AssetLocation&)>;
    // Files larger than this are refused.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    FileAssetSource();
    // Its decoders refer to it.
    FileAssetSource(const FileAssetSource&) = delete;
    FileAssetSource& operator=(const FileAssetSource&) = delete;
    // Replaces the decoder of a kind (the renderer decodes sprites into textures, for one).
    void SetDecoder(AssetKind kind, Decoder decoder);
    Async::Task<AnyAsset> Load(AssetLocation location) override;

    // The whole file; throws System::InvalidOperationException naming the file when it is
    // missing, unreadable or too large.
    static std::string ReadFile(const std::filesystem::path& path);

  private:
    AnyAsset DecodeSpriteFile(const AssetLocation& location);

    std::map<AssetKind, Decoder> _decoders;
    std::map<std::filesystem::path, std::shared_ptr<const SpriteSheet>> _sheets;
};

}  // namespace Engine
