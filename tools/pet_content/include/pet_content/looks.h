#pragma once
// The palette and the materials of the pet's looks: named colours a child would pick, and the
// material documents (shader plus named properties) that the body, its face and its parts wear.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "json/value.h"
#include "pet_content/gltf_export.h"

namespace PetContent {

struct NamedColor {
    std::string name;
    Engine::Color color;
};

// Body colours, the first the pet's default.
const std::vector<NamedColor>& BodyColors();
// Colours for colourable parts (hair, hats, brows, lips ...).
const std::vector<NamedColor>& PartColors();

// The jelly look for a colour: "Mooble/Jelly" with a tinted shade and a soft rim.
SceneMaterial JellyMaterial(const std::string& name, Engine::Color color, float glossiness = 0.5f);
// Rooms and furniture: "Mooble/Lit".
SceneMaterial LitMaterial(const std::string& name, Engine::Color color);
// The same material as a material document.
Json::Value MaterialDocument(const SceneMaterial& material);

Engine::Color Darker(Engine::Color color, float factor);

}  // namespace PetContent
