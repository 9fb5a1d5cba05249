// Makes the pet's content: mooble_pet_content_generator <output folder>. The same program always
// writes the same bytes.
#include <iostream>

#include "pet_content/content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    try {
        PetContent::Generate(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "the pet's content could not be made: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
