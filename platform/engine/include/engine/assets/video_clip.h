#pragma once
// A video clip asset: where its file is; the video player streams it from there.
#include <filesystem>
#include <string>

namespace Engine {

struct VideoClip {
    std::string name;
    std::filesystem::path path;
};

}  // namespace Engine
