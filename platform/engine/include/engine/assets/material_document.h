#pragma once
// Material documents (JSON) read into engine materials:
//     {"name": "Lips Red", "shader": "Mooble/Lips",
//      "colors": {"_Color": [1, 0.2, 0.2, 1]}, "floats": {"_Glossiness": 0.5},
//      "ints": {"_UseTexture": 1}, "vectors": {"_Offset": [0, 0, 0, 0]},
//      "textures": {"_MainTex": "Textures/Lips"}}
// Every member but "shader" is optional; textures name the asset key of their texture, resolved
// by whoever loads the textures.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/rendering/material.h"

namespace Engine {

struct MaterialDocument {
    std::shared_ptr<Material> material;
    std::map<std::string, std::string> textureKeys;  // property -> texture asset key
};

// Throws System::FormatException that names the faulty member.
MaterialDocument ParseMaterialDocument(std::string_view text, std::string name);

}  // namespace Engine
