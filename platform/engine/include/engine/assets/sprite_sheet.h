#pragma once
// A sprite sheet: one PNG and a JSON document beside it that names regions of it as sprites,
//     {"version": 1, "image": "ui_kit.png", "sprites": [
//       {"name": "Panel", "rect": [x, y, width, height], "border": [left, bottom, right, top],
//        "pivot": [0.5, 0.5], "pixelsPerUnit": 100}]}
// Rects and borders are in pixels, y counted from the image's bottom row (the texture's order);
// "border", "pivot" and "pixelsPerUnit" are optional (none, the centre, 100). Sprites are found by
// name, or through a library by the address "<sheet>/<sprite>", the sheet being the document's
// file name without ".json".
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/render_assets.h"

namespace Engine {

class Texture2D;

class SpriteSheet {
  public:
    // Throws System::FormatException naming `fileName` and the fault: a document of the wrong
    // form, a rect outside the image, a negative border or borders wider than their rect, a
    // sprite named twice.
    static SpriteSheet Parse(std::string_view document, std::shared_ptr<Texture2D> texture,
                             const std::string& fileName);
    // The document and the image it names, from the document's folder. Throws
    // System::FormatException naming the file that cannot be read or is faulty.
    static SpriteSheet Load(const std::filesystem::path& document);

    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }
    // Null when no sprite has that name.
    std::shared_ptr<Sprite> Find(std::string_view name) const;
    // Throws System::KeyNotFoundException naming the sheet and the sprite.
    std::shared_ptr<Sprite> Get(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::string _fileName;
    std::shared_ptr<Texture2D> _texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
};

// Sheets loaded on first use from the first of its folders that holds "<sheet>.json". A sheet
// that is missing or faulty is logged once, with the file and the fault, and its sprites are null.
class SpriteSheetLibrary {
  public:
    explicit SpriteSheetLibrary(std::vector<std::filesystem::path> folders);

    // "<sheet>/<sprite>"; null (and the fault logged once) when it cannot be had.
    std::shared_ptr<Sprite> Find(std::string_view address);
    // Null when the sheet cannot be had.
    const SpriteSheet* Sheet(std::string_view sheet);

  private:
    std::vector<std::filesystem::path> _folders;
    std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> _sheets;
    std::map<std::string, bool, std::less<>> _reported;
};

}  // namespace Engine
