// Draws the UI kit's sprite sheet: mooble_ui_kit_generator <output folder> <sheet name> writes
// <sheet name>.png and <sheet name>.json there. The same program always draws the same pixels.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/rendering/png.h"
#include "kit_sprites.h"
#include "sheet_packer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <output folder> <sheet name>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const std::string name = argv[2];
        std::filesystem::create_directories(folder);
        const auto sheet = UiKit::Pack(UiKit::DrawKit(), name + ".png", 1024);
        Engine::Png::Write(folder / (name + ".png"), sheet.image);
        std::ofstream document(folder / (name + ".json"), std::ios::binary | std::ios::trunc);
        document << sheet.document;
        if (!document.flush()) {
            std::cerr << "cannot write " << (folder / (name + ".json")) << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "the UI kit could not be drawn: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
