#pragma once
// Every item the child can give the pet, by part: the objects that attach to the body (brows,
// teeth, nose, hats, accessories, hair, moustaches, beards, chins) as models, the looks that are
// materials on the pet's own renderers (body, eyes, eye line, lips), the palette, and "items.json":
// one item configuration per item in the field names of the item configuration classes, naming
// its assets by address and the body key point its objects attach to.
#include <string>
#include <vector>

#include "pet_content/output.h"

namespace PetContent {

void WriteItems(Output& output);

// An item's object and the body key point it attaches to.
struct ItemModel {
    std::string address;
    std::string anchor;
    Scene scene;
};
// The objects WriteItems writes, without writing anything.
std::vector<ItemModel> MakeItemModels();

}  // namespace PetContent
