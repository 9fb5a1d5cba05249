#pragma once
// Everything the generator makes, into one folder, with its index written last.
#include <filesystem>

namespace PetContent {

void Generate(const std::filesystem::path& folder);

}  // namespace PetContent
