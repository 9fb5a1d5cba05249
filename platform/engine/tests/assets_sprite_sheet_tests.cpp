/*
 * Loads sprite sheets, each a JSON document with a PNG beside it, from a temporary folder and
 * checks the sprites or the error that result. The fixture writes both files, and a test then
 * loads the document directly or through a library that searches folders. A direct load reports a
 * fault by throwing, while the library logs it and returns null. The error tests match parts of
 * the message, so the wording in the loader and the wording here must change together.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "engine/assets/sprite_sheet.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/rendering/png.h"
#include "engine/rendering/texture_2d.h"
#include "engine/testing/temp_dir.h"

namespace {

using namespace Engine;
using ::testing::HasSubstr;

// The stream is a temporary, so it is flushed and closed before the function returns and the
// loader sees the whole text.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A 64x32 sheet in a fresh folder, its document given.
class SpriteSheetFolder : public ::testing::Test {
  protected:
    // Takes the sprite entries without their enclosing brackets, so several are given as one
    // comma-separated string. The image is always kit.png, whatever name the document gets.
    std::filesystem::path Write(const std::string& sprites, const std::string& name = "kit") {
        Png::Write(folder / "kit.png", PixelBuffer(64, 32, Color32(10, 20, 30, 255)));
        const auto document = folder / (name + ".json");
        WriteText(document, R"({"version": 1, "image": "kit.png", "sprites": [)" + sprites + "]}");
        return document;
    }

    StorageTesting::TempDir folder;
};

TEST_F(SpriteSheetFolder, ReadsNamedSpritesOfOneTexture) {
    const auto sheet = SpriteSheet::Load(
        Write(R"({"name": "Panel", "rect": [0, 0, 32, 32], "border": [8, 6, 4, 2], "pivot": [0, 1],
                  "pixelsPerUnit": 50},
                 {"name": "Dot", "rect": [40, 16, 8, 16]})"));
    ASSERT_EQ(sheet.Texture()->Width(), 64);
    EXPECT_EQ(sheet.Texture()->Pixels().Get(5, 5), Color32(10, 20, 30, 255));
    const auto panel = sheet.Get("Panel");
    EXPECT_EQ(panel->texture, sheet.Texture());
    EXPECT_EQ(panel->rect, Rect(0, 0, 32, 32));
    EXPECT_EQ(panel->border, Vector4(8, 6, 4, 2));
    EXPECT_EQ(panel->pivot, Vector2(0, 1));
    EXPECT_EQ(panel->pixelsPerUnit, 50);
    const auto dot = sheet.Get("Dot");
    // Dot gives only a name and a rect, so the next three values are the defaults: no border, a
    // centred pivot and 100 pixels per unit.
    EXPECT_EQ(dot->rect, Rect(40, 16, 8, 16));
    EXPECT_EQ(dot->border, Vector4());
    EXPECT_EQ(dot->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(dot->pixelsPerUnit, 100);
    EXPECT_EQ(dot->texture, sheet.Texture());
    // Find answers null for an unknown name where Get throws.
    EXPECT_EQ(sheet.Find("Star"), nullptr);
    EXPECT_THAT([&] { sheet.Get("Star"); },
                ::testing::ThrowsMessage<System::KeyNotFoundException>(HasSubstr("has no sprite 'Star'")));
}

TEST_F(SpriteSheetFolder, AFaultyDocumentIsAnErrorNamingTheFileAndTheFault) {
    struct Case {
        std::string sprites;
        std::string fault;
    };
    // Each entry has one fault, with the rest valid, so the message can only come from that check.
    // In the first, 40 + 32 = 72 passes the image width of 64; in the fifth, borders of 5 and 4
    // need 9 pixels of a rect 8 wide.
    const Case cases[] = {
        {R"({"name": "A", "rect": [40, 0, 32, 8]})", "whose rect lies outside the 64x32 image"},
        {R"({"name": "A", "rect": [0, -1, 8, 8]})", "whose rect lies outside the 64x32 image"},
        {R"({"name": "A", "rect": [0, 0, 0, 8]})", "with an empty rect"},
        {R"({"name": "A", "rect": [0, 0, 8, 8], "border": [2, -1, 2, 2]})", "with a negative border"},
        {R"({"name": "A", "rect": [0, 0, 8, 8], "border": [5, 0, 4, 0]})",
         "whose borders are wider than its rect"},
        {R"({"name": "A", "rect": [0, 0, 8]})", "whose \"rect\" is not 4 numbers"},
        {R"({"name": "A", "rect": [0, 0, 8, "8"]})", "whose \"rect\" is not 4 numbers"},
        {R"({"name": "A"})", "without \"rect\""},
        {R"({"rect": [0, 0, 8, 8]})", "has a sprite without a name"},
        {R"({"name": "A", "rect": [0, 0, 8, 8], "pixelsPerUnit": 0})", "whose pixelsPerUnit is not positive"},
        {R"({"name": "A", "rect": [0, 0, 8, 8]}, {"name": "A", "rect": [8, 0, 8, 8]})",
         "names the sprite 'A' twice"},
    };
    for (const auto& c : cases) {
        // Adds the sprite text to a failure's output, since all cases share the same assertion.
        SCOPED_TRACE(c.sprites);
        const auto document = Write(c.sprites);
        EXPECT_THAT([&] { SpriteSheet::Load(document); },
                    ::testing::ThrowsMessage<System::FormatException>(
                        ::testing::AllOf(HasSubstr(document.string()), HasSubstr(c.fault))));
    }
}

// Takes one document through successive faults, each step getting past the check before it. Write
// is not called here, so neither file exists at the start.
TEST_F(SpriteSheetFolder, AnUnreadableDocumentOrImageIsAnErrorNamingTheFile) {
    const auto document = folder / "kit.json";
    const auto fails = [&](const std::string& fault) {
        EXPECT_THAT([&] { SpriteSheet::Load(document); },
                    ::testing::ThrowsMessage<System::FormatException>(
                        ::testing::AllOf(HasSubstr(document.string()), HasSubstr(fault))));
    };
    fails("cannot be read");
    WriteText(document, "{\"sprites\": [");
    fails("is not a JSON object");
    WriteText(document, R"({"image": "../kit.png", "sprites": []})");
    fails("names an image that is not a file beside it");
    // The image name is now acceptable, but kit.png has not been written yet. A missing image and
    // a corrupt one give the same message.
    WriteText(document, R"({"image": "kit.png", "sprites": []})");
    fails("has an image that cannot be read");
    WriteText(folder / "kit.png", "not a PNG");
    fails("has an image that cannot be read");
}

TEST_F(SpriteSheetFolder, ALibraryFindsSpritesByAddressAndLogsWhatItCannotFindOnce) {
    Write(R"({"name": "Panel", "rect": [0, 0, 32, 32]})");
    // The first folder does not exist, so finding the sheet shows that the search goes on to the
    // next one.
    SpriteSheetLibrary library({folder / "elsewhere", folder.Path()});
    LogCapture log;
    const auto panel = library.Find("kit/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, library.Find("kit/Panel")) << "loaded once";
    EXPECT_TRUE(log.Messages(LogType::Error).empty());

    // Five failed lookups give three errors. The repeated Star is logged once, the absent icons
    // sheet is logged once for both of its sprites, and an address without a slash gets an error
    // about its form.
    EXPECT_EQ(library.Find("kit/Star"), nullptr);
    EXPECT_EQ(library.Find("kit/Star"), nullptr);
    EXPECT_EQ(library.Find("icons/Star"), nullptr);
    EXPECT_EQ(library.Find("icons/Moon"), nullptr);
    EXPECT_EQ(library.Find("Panel"), nullptr);
    const auto errors = log.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("No sprite 'Star' in the sprite sheet 'kit'"));
    EXPECT_THAT(errors[1], HasSubstr("'icons.json' is in none of the folders"));
    EXPECT_THAT(errors[2], HasSubstr("\"<sheet>/<sprite>\""));
}

TEST_F(SpriteSheetFolder, AFaultySheetInALibraryIsLoggedAndGivesNoSprites) {
    // A width of 99 does not fit the 64-pixel image, and that one bad sprite makes the whole sheet
    // unavailable.
    const auto document = Write(R"({"name": "Panel", "rect": [0, 0, 99, 32]})");
    SpriteSheetLibrary library({folder.Path()});
    LogCapture log;
    EXPECT_EQ(library.Find("kit/Panel"), nullptr);
    // Asking again for the faulty sheet must not add a second error, which the count below checks.
    EXPECT_EQ(library.Sheet("kit"), nullptr);
    ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
    EXPECT_THAT(log.Messages(LogType::Error)[0], HasSubstr(document.string()));
}

}  // namespace
