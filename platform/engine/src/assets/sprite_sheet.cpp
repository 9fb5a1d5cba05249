/*
 * Reads sprite sheets, JSON lists of named rectangles on one image, and finds sprites by address.
 * SpriteSheet::Load reads the document and its image, makes the texture and passes both to Parse,
 * which checks and creates the sprites one by one. Faults in a document throw a FormatException.
 * SpriteSheetLibrary stands above this: it loads a sheet on first request, keeps it, and turns
 * those exceptions into logged errors and null results.
 */
#include "engine/assets/sprite_sheet.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_source.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/rendering/png.h"
#include "engine/rendering/texture_2d.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& fileName, const std::string& what) {
    throw System::FormatException("The sprite sheet '" + fileName + "' " + what);
}

// `count` finite numbers, or `fallback` when the member is absent.
std::vector<float> Numbers(const Json& sprite, const char* member, std::size_t count,
                           std::vector<float> fallback, const std::string& fileName,
                           const std::string& spriteName) {
    auto it = sprite.find(member);
    if (it == sprite.end()) {
        // An empty fallback marks the member as required: "rect" passes none and must be there,
        // while "border" and "pivot" have defaults.
        if (fallback.empty()) Fail(fileName, "has a sprite '" + spriteName + "' without \"" + member + "\".");
        return fallback;
    }
    // Does not return, since Fail throws, so the code after each call can rely on the value being
    // right.
    const auto wrong = [&] {
        Fail(fileName, "has a sprite '" + spriteName + "' whose \"" + member + "\" is not " +
                           std::to_string(count) + " numbers.");
    };
    if (!it->is_array() || it->size() != count) wrong();
    std::vector<float> values;
    for (const auto& value : *it) {
        // The type is tested first because get<double> throws the JSON library's own exception on
        // anything but a number.
        if (!value.is_number() || !std::isfinite(value.get<double>())) wrong();
        values.push_back(value.get<float>());
    }
    return values;
}

std::shared_ptr<Sprite> ReadSprite(const Json& entry, const Texture2D& texture, const std::string& fileName) {
    // The order of the tests matters: on a const JSON object, operator[] must not be used with a
    // key that is absent, so `contains` has to come before it. The name is settled before the
    // other members because their error messages quote it.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get_ref<const std::string&>().empty())
        Fail(fileName, "has a sprite without a name.");
    const std::string name = entry["name"];
    const auto rect = Numbers(entry, "rect", 4, {}, fileName, name);
    const auto border = Numbers(entry, "border", 4, {0, 0, 0, 0}, fileName, name);
    const auto pivot = Numbers(entry, "pivot", 2, {0.5f, 0.5f}, fileName, name);
    float pixelsPerUnit = 100;
    if (auto it = entry.find("pixelsPerUnit"); it != entry.end()) {
        if (!it->is_number())
            Fail(fileName, "has a sprite '" + name + "' whose \"pixelsPerUnit\" is not a number.");
        pixelsPerUnit = it->get<float>();
    }
    const std::string of = "has a sprite '" + name + "' ";
    // The rect is x, y, width and height. It may touch the edge of the image: on a 64 pixel wide
    // texture, x 48 with width 16 ends at 64 and passes, while x 49 fails.
    if (rect[2] <= 0 || rect[3] <= 0) Fail(fileName, of + "with an empty rect.");
    if (rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > static_cast<float>(texture.Width()) ||
        rect[1] + rect[3] > static_cast<float>(texture.Height()))
        Fail(fileName, of + "whose rect lies outside the " + std::to_string(texture.Width()) + "x" +
                           std::to_string(texture.Height()) + " image.");
    for (float side : border)
        if (side < 0) Fail(fileName, of + "with a negative border.");
    // Borders 0 and 2 share the width, 1 and 3 the height. They may use it up entirely: a rect 16
    // wide takes 8 and 8, but not 8 and 9.
    if (border[0] + border[2] > rect[2] || border[1] + border[3] > rect[3])
        Fail(fileName, of + "whose borders are wider than its rect.");
    // Written as a negated comparison so that zero, negative values and NaN all fail.
    if (!(pixelsPerUnit > 0)) Fail(fileName, of + "whose pixelsPerUnit is not positive.");
    auto sprite = Sprite::Create(name, Rect(rect[0], rect[1], rect[2], rect[3]),
                                 Vector4(border[0], border[1], border[2], border[3]), pixelsPerUnit);
    sprite->pivot = Vector2(pivot[0], pivot[1]);
    return sprite;
}

}  // namespace

// `fileName` only labels the sheet and its errors; nothing is read from disk here. The sheet and
// its sprites share ownership of the texture, so a sprite keeps it alive after the sheet is gone.
SpriteSheet SpriteSheet::Parse(std::string_view document, std::shared_ptr<Texture2D> texture,
                               const std::string& fileName) {
    if (!texture) throw System::ArgumentNullException("A sprite sheet needs its texture.");
    Json json = Json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) Fail(fileName, "is not a JSON object.");
    auto sprites = json.find("sprites");
    if (sprites == json.end() || !sprites->is_array()) Fail(fileName, "has no \"sprites\" list.");
    SpriteSheet sheet;
    sheet._fileName = fileName;
    sheet._texture = std::move(texture);
    for (const auto& entry : *sprites) {
        auto sprite = ReadSprite(entry, *sheet._texture, fileName);
        sprite->texture = sheet._texture;
        // Copied beforehand because the sprite is moved from in the next statement, while the
        // message for a duplicate still needs its name.
        const std::string name = sprite->name;
        if (!sheet._sprites.emplace(name, std::move(sprite)).second)
            Fail(fileName, "names the sprite '" + name + "' twice.");
    }
    return sheet;
}

SpriteSheet SpriteSheet::Load(const std::filesystem::path& document) {
    const std::string fileName = document.string();
    std::string text;
    // Read errors are rethrown as a FormatException, so the caller learns which document was at
    // fault along with the cause.
    try {
        text = FileAssetSource::ReadFile(document);
    } catch (const System::Exception& e) {
        Fail(fileName, std::string("cannot be read: ") + e.what());
    }
    // Parsed here only to learn the image; Parse goes through the same text again for the sprites.
    Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) Fail(fileName, "is not a JSON object.");
    auto image = json.find("image");
    if (image == json.end() || !image->is_string()) Fail(fileName, "names no \"image\".");
    // A plain "hero.png" passes the test below, while "art/hero.png" and "/hero.png" have a parent
    // path and are refused.
    const std::filesystem::path imageName(image->get<std::string>());
    // The image lies beside its document.
    if (imageName.empty() || imageName.has_parent_path() || imageName.is_absolute())
        Fail(fileName, "names an image that is not a file beside it.");
    PixelBuffer pixels;
    try {
        pixels = Png::Read(document.parent_path() / imageName);
    } catch (const System::Exception& e) {
        Fail(fileName, std::string("has an image that cannot be read: ") + e.what());
    }
    // The size is read before the pixels are moved into the texture, and Apply follows once they
    // are in place.
    auto texture = std::make_shared<Texture2D>(pixels.Width(), pixels.Height());
    texture->SetName(imageName.stem().string());
    texture->Pixels() = std::move(pixels);
    texture->Apply(/*updateMipmaps=*/false);
    return Parse(text, std::move(texture), fileName);
}

// Returns null for an unknown name, for callers that can do without the sprite; Get throws
// instead.
std::shared_ptr<Sprite> SpriteSheet::Find(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteSheet::Get(std::string_view name) const {
    if (auto sprite = Find(name)) return sprite;
    throw System::KeyNotFoundException("The sprite sheet '" + _fileName + "' has no sprite '" +
                                       std::string(name) + "'.");
}

std::vector<std::string> SpriteSheet::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites) names.push_back(name);
    return names;
}

SpriteSheetLibrary::SpriteSheetLibrary(std::vector<std::filesystem::path> folders)
    : _folders(std::move(folders)) {}

// The library owns the sheet that the returned pointer refers to. A missing or broken sheet is
// stored as null, so later requests return null at once, without another search or another log
// entry.
const SpriteSheet* SpriteSheetLibrary::Sheet(std::string_view sheet) {
    if (auto it = _sheets.find(sheet); it != _sheets.end()) return it->second.get();
    std::unique_ptr<SpriteSheet> loaded;
    const std::string file = std::string(sheet) + ".json";
    std::filesystem::path found;
    for (const auto& folder : _folders) {
        std::error_code error;
        // The folders are tried in order and the first match wins. With the error_code overload, a
        // folder that cannot be examined counts as not having the file instead of throwing.
        if (std::filesystem::is_regular_file(folder / file, error)) {
            found = folder / file;
            break;
        }
    }
    if (found.empty()) {
        std::string where;
        for (const auto& folder : _folders) where += (where.empty() ? "" : ", ") + folder.string();
        Debug::LogError("The sprite sheet '" + file + "' is in none of the folders: " + where);
    } else {
        try {
            loaded = std::make_unique<SpriteSheet>(SpriteSheet::Load(found));
        } catch (const System::Exception& e) {
            Debug::LogError(e.what());
        }
    }
    return _sheets.emplace(std::string(sheet), std::move(loaded)).first->second.get();
}

// The address is split at its first slash, so "ui/button/ok" means sprite "button/ok" in sheet
// "ui". An address without a slash, or with nothing before or after the first one, is refused.
std::shared_ptr<Sprite> SpriteSheetLibrary::Find(std::string_view address) {
    const auto slash = address.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == address.size()) {
        Debug::LogError("A sprite address is \"<sheet>/<sprite>\", not \"" + std::string(address) + "\"");
        return nullptr;
    }
    const SpriteSheet* sheet = Sheet(address.substr(0, slash));
    if (!sheet) return nullptr;
    if (auto sprite = sheet->Find(address.substr(slash + 1))) return sprite;
    // The table serves as a set: emplace succeeds only the first time, so a sprite looked up every
    // frame is logged once per address.
    if (_reported.emplace(std::string(address), true).second)
        Debug::LogError("No sprite '" + std::string(address.substr(slash + 1)) + "' in the sprite sheet '" +
                        std::string(address.substr(0, slash)) + "'");
    return nullptr;
}

}  // namespace Engine
