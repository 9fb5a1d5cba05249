#pragma once
// Outside text (keys, identifiers, names from documents) becomes part of a path only through
// these checks.
#include <string_view>

namespace Engine::Storage {

// One plain file name: 1-255 bytes, no "/", no NUL, not "." nor "..".
bool IsSafeFileName(std::string_view name);
// Throws System::ArgumentException naming the rejected text unless IsSafeFileName.
void RequireSafeFileName(std::string_view name);

}  // namespace Engine::Storage
