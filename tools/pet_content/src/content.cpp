/*
 * Runs the content writers in turn over one shared Output on the given folder, which is created
 * first if missing; Finish comes after the last writer.
 */
#include "pet_content/content.h"

#include "pet_content/controllers.h"
#include "pet_content/gum.h"
#include "pet_content/items.h"
#include "pet_content/pet.h"
#include "pet_content/rooms.h"
#include "pet_content/sounds.h"

namespace PetContent {

void Generate(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Output output(folder);
    WritePet(output);
    WriteItems(output);
    WriteRooms(output);
    WriteSounds(output);
    WriteControllers(output);
    WriteGum(output);
    output.Finish();
}

}  // namespace PetContent
