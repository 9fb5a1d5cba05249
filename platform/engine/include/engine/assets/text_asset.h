#pragma once
// A text asset: a file's whole text (JSON documents among them), read by whoever knows its form.
#include <string>

namespace Engine {

struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace Engine
