#pragma once
// What a log line may say of a child's or the pet's words: nothing in release builds, the length
// in debug builds.
#include <string>
#include <string_view>

namespace Speech {

std::string SpokenTextForLog(std::string_view text);

}  // namespace Speech
