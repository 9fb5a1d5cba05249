/*
 * Turns the location of a catalogue entry into an asset through a table from asset kind to
 * decoder. Load picks the decoder and starts a coroutine that waits one frame and then decodes in
 * one go, so a decoder's exception reaches the caller through the task. Several decoders take
 * their bytes from ReadFile, which limits the size; others hand the path to a reader of their own.
 * Sprite sheets are cached by path and shared between their sprites.
 */
#include "engine/assets/asset_source.h"

#include <fstream>
#include <sstream>

#include "async/waits.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/material_document.h"
#include "engine/assets/model.h"
#include "engine/assets/sprite_data.h"
#include "engine/assets/sprite_sheet.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/video_clip.h"
#include "engine/audio/wav.h"
#include "engine/exceptions.h"
#include "engine/rendering/png.h"
#include "engine/rendering/texture_2d.h"

namespace Engine {

namespace {

// The last part of the address: the name an asset shows.
std::string NameOf(const AssetEntry& entry) {
    // "ui/icons/heart" gives "heart"; an address without a slash is used whole.
    auto slash = entry.address.find_last_of('/');
    return slash == std::string::npos ? entry.address : entry.address.substr(slash + 1);
}

AnyAsset DecodeTemplate(const AssetLocation& location) {
    // The catalogue accepts a template whose builder is not registered, so the gap shows up here,
    // when the template is loaded.
    if (!location.builder)
        throw System::InvalidOperationException("No builder is registered for the template '" +
                                                location.entry.address + "' (builder '" +
                                                location.entry.builder + "').");
    return std::make_shared<Template>(location.entry.address, location.builder);
}

AnyAsset DecodeMaterial(const AssetLocation& location) {
    return ParseMaterialDocument(FileAssetSource::ReadFile(location.path), NameOf(location.entry)).material;
}

AnyAsset DecodeSprite(const AssetLocation& location) {
    // The bytes are stored as they are in the file, with no decoding at this point.
    std::string bytes = FileAssetSource::ReadFile(location.path);
    return std::make_shared<SpriteData>(
        SpriteData{NameOf(location.entry), location.path, {bytes.begin(), bytes.end()}});
}

AnyAsset DecodeVideoClip(const AssetLocation& location) {
    // With an error code the query returns false on failure and does not throw, so an unreachable
    // file is reported like a missing one. The clip keeps just the path; its contents are not read
    // here.
    std::error_code error;
    if (!std::filesystem::is_regular_file(location.path, error))
        throw System::InvalidOperationException("The video clip file '" + location.path.string() +
                                                "' is missing.");
    return std::make_shared<VideoClip>(VideoClip{NameOf(location.entry), location.path});
}

AnyAsset DecodeModel(const AssetLocation& location) {
    return std::make_shared<Template>(Gltf::AsTemplate(location.entry.address, Gltf::Load(location.path)));
}

AnyAsset DecodeTexture(const AssetLocation& location) {
    const PixelBuffer pixels = Png::Read(location.path);
    // The texture is made in the picture's own size, so the pixel data fills it exactly.
    auto texture = std::make_shared<Texture2D>(pixels.Width(), pixels.Height());
    texture->SetName(NameOf(location.entry));
    texture->SetPixels32(pixels.Data());
    texture->Apply();
    return texture;
}

AnyAsset DecodeAudioClip(const AssetLocation& location) {
    return Audio::Wav::Load(location.path);
}

AnyAsset DecodeTextAsset(const AssetLocation& location) {
    return std::make_shared<TextAsset>(
        TextAsset{NameOf(location.entry), FileAssetSource::ReadFile(location.path)});
}

AnyAsset DecodeAnimatorController(const AssetLocation& location) {
    return AnimatorController::Parse(FileAssetSource::ReadFile(location.path), location.path.string());
}

// Decoder and location are copies held by the coroutine, so a SetDecoder call during the wait does
// not disturb a load already started.
Async::Task<AnyAsset> DecodeNextFrame(FileAssetSource::Decoder decode, AssetLocation location) {
    co_await Async::NextFrame();
    co_return decode(location);
}

}  // namespace

// The sprite decoder captures this object because it needs the sheet cache, so the source must
// stay at its address for as long as the table is used.
FileAssetSource::FileAssetSource()
    : _decoders{
          {AssetKind::Template, DecodeTemplate},
          {AssetKind::Material, DecodeMaterial},
          {AssetKind::Sprite, [this](const AssetLocation& location) { return DecodeSpriteFile(location); }},
          {AssetKind::VideoClip, DecodeVideoClip},
          {AssetKind::Model, DecodeModel},
          {AssetKind::Texture, DecodeTexture},
          {AssetKind::AudioClip, DecodeAudioClip},
          {AssetKind::TextAsset, DecodeTextAsset},
          {AssetKind::AnimatorController, DecodeAnimatorController}} {}

AnyAsset FileAssetSource::DecodeSpriteFile(const AssetLocation& location) {
    // Any extension other than exactly ".json" is treated as a single sprite's own file.
    if (location.path.extension() != ".json") return DecodeSprite(location);
    // One texture for all the sprites of a sheet, so that they draw in one batch.
    auto& sheet = _sheets[location.path];
    // If loading throws, the map keeps a null slot, and the next request for the sheet tries
    // again.
    if (!sheet) sheet = std::make_shared<const SpriteSheet>(SpriteSheet::Load(location.path));
    // The last part of the address selects the sprite within the sheet.
    return sheet->Get(NameOf(location.entry));
}

void FileAssetSource::SetDecoder(AssetKind kind, Decoder decoder) {
    // Refused here so that the mistake shows at once and not at some later load.
    if (!decoder) throw System::ArgumentNullException("FileAssetSource: null decoder");
    _decoders[kind] = std::move(decoder);
}

Async::Task<AnyAsset> FileAssetSource::Load(AssetLocation location) {
    // A kind that has no decoder throws right here, not through the task.
    return DecodeNextFrame(_decoders.at(location.entry.kind), std::move(location));
}

// The size is checked before the file is opened, so an oversized file is not read into memory; one
// of exactly the limit passes. A missing file or a folder already fails the size query.
std::string FileAssetSource::ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error)
        throw System::InvalidOperationException("The asset file '" + path.string() + "' cannot be read.");
    if (size > kMaxFileBytes)
        throw System::InvalidOperationException("The asset file '" + path.string() + "' is too large.");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw System::InvalidOperationException("The asset file '" + path.string() + "' cannot be read.");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Engine
