/*
 * Holds the colour palettes and builds materials from them. The pet and its items take a named
 * colour, pass it to JellyMaterial, and MaterialDocument turns the result into the JSON that is
 * written out.
 */
#include "pet_content/looks.h"

#include <algorithm>

namespace PetContent {

namespace {

Json::Value Rgba(Engine::Color c) {
    return Json::Value::array({c.r, c.g, c.b, c.a});
}

}  // namespace

// Built on first use and kept for the whole run, so references stay valid. The first entry is the
// pet's default body colour in MakePetScene.
const std::vector<NamedColor>& BodyColors() {
    static const std::vector<NamedColor> colors = {
        {"BubbleGumPink", {1.0f, 0.62f, 0.79f}}, {"SkyBlue", {0.55f, 0.79f, 0.99f}},
        {"Mint", {0.6f, 0.93f, 0.78f}},          {"Lemon", {1.0f, 0.92f, 0.5f}},
        {"Lilac", {0.79f, 0.67f, 0.97f}},        {"Peach", {1.0f, 0.76f, 0.6f}},
    };
    return colors;
}

// The names are lookup keys for the items; renaming one turns the parts that use it white.
const std::vector<NamedColor>& PartColors() {
    static const std::vector<NamedColor> colors = {
        {"Cherry", {0.86f, 0.2f, 0.32f}}, {"Sunny", {1.0f, 0.8f, 0.25f}},  {"Ocean", {0.25f, 0.55f, 0.95f}},
        {"Leaf", {0.35f, 0.78f, 0.4f}},   {"Grape", {0.6f, 0.35f, 0.85f}}, {"Cocoa", {0.45f, 0.3f, 0.22f}},
        {"Midnight", {0.2f, 0.2f, 0.3f}}, {"Snow", {0.97f, 0.97f, 1.0f}},  {"Candy", {1.0f, 0.5f, 0.7f}},
    };
    return colors;
}

// Scales the three colour channels and keeps alpha, so a see-through colour stays as see-through.
Engine::Color Darker(Engine::Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

SceneMaterial JellyMaterial(const std::string& name, Engine::Color color, float glossiness) {
    SceneMaterial material{name, "Mooble/Jelly", color, {}, {}};
    // The shade leans to a cool lilac instead of grey, so shadows stay cheerful.
    material.colors["_ShadeColor"] = {0.72f, 0.66f, 0.86f, 1};
    material.colors["_RimColor"] = {1, 1, 1, 0.55f};
    material.floats = {
        {"_Glossiness", glossiness}, {"_RimPower", 3}, {"_ToonSoftness", 0.2f}, {"_ToonThreshold", 0.05f}};
    return material;
}

SceneMaterial LitMaterial(const std::string& name, Engine::Color color) {
    return SceneMaterial{name, "Mooble/Lit", color, {}, {}};
}

// Leaves out floats when there are none, as with LitMaterial. Textures are not covered; the eye
// items add theirs afterwards.
Json::Value MaterialDocument(const SceneMaterial& material) {
    Json::Value colors = Json::Value::object();
    colors["_Color"] = Rgba(material.color);
    // Written after _Color, so an entry of that name would replace the base colour.
    for (const auto& [name, color] : material.colors) colors[name] = Rgba(color);
    Json::Value document = {{"name", material.name}, {"shader", material.shader}, {"colors", colors}};
    if (!material.floats.empty()) {
        Json::Value floats = Json::Value::object();
        for (const auto& [name, value] : material.floats) floats[name] = value;
        document["floats"] = floats;
    }
    return document;
}

}  // namespace PetContent
