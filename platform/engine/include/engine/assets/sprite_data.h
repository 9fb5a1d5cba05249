#pragma once
// A sprite asset as read from its file: the encoded bytes, decoded by the renderer's image layer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct SpriteData {
    std::string name;
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

}  // namespace Engine
