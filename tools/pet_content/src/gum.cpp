#include "pet_content/gum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pet_content/body.h"
#include "pet_content/controllers.h"
#include "pet_content/looks.h"
#include "pet_content/pet.h"

namespace PetContent {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
// Deeper than the pet's own pink, so that the bubble stands out against its face.
const Engine::Color kGumPink{0.98f, 0.36f, 0.64f, 1};
const Engine::Color kStarYellow{1.0f, 0.84f, 0.28f, 1};
const Engine::Color kPuffWhite{0.97f, 0.95f, 1.0f, 1};

Scene OneMesh(const char* name, Geometry geometry, SceneMaterial material) {
    Scene scene;
    scene.materials = {std::move(material)};
    scene.meshes.push_back({name, {{std::move(geometry), 0}}});
    SceneNode node{name, -1};
    node.mesh = 0;
    scene.nodes.push_back(node);
    return scene;
}

Geometry Ball(Vector3 radii) {
    Geometry g = Ellipsoid({0, 0, 0}, radii, 16, 10);
    ComputeNormalsAndTangents(g);
    return g;
}

// A squashed splat with wavy edges, lying on y = 0.
Geometry FloorSplat() {
    Geometry g = PoleSurface(40, 10, [](float u, float v) {
        // Turned as the content's ellipsoids are, so that fronts face out.
        const float theta = std::numbers::pi_v<float> * v, phi = kTau * (u - 0.5f);
        const float edge = 1 + 0.16f * std::sin(5 * phi) + 0.08f * std::sin(3 * phi + 1.3f);
        const float r = std::sin(theta) * edge;
        return Vector3{0.42f * r * std::sin(phi), 0.04f * (1 - std::cos(theta)), 0.3f * r * std::cos(phi)};
    });
    ComputeNormalsAndTangents(g);
    return g;
}

// A puffy five-pointed star facing +z.
Geometry PuffyStar() {
    Geometry g = PoleSurface(60, 12, [](float u, float v) {
        // The content's ellipsoid turned to lie along z; one point straight up.
        const float theta = std::numbers::pi_v<float> * v, phi = kTau * (u - 0.5f);
        const float point = std::pow(0.5f - 0.5f * std::cos(5 * phi), 3.0f);
        const float r = std::sin(theta) * (0.45f + 0.55f * point) * 0.12f;
        return Vector3{r * std::sin(phi), -r * std::cos(phi), -0.04f * std::cos(theta)};
    });
    ComputeNormalsAndTangents(g);
    return g;
}

}  // namespace

Geometry MakeGumBubble() {
    // A little above the lips' line: the stuck pet sinks, and the bubble with it, so that the
    // trapped bubble sits over its mouth and chin rather than on the floor.
    Geometry g = Ellipsoid({0, kGumLift, kGumRadius}, {kGumRadius, kGumRadius, kGumRadius}, 32, 20);
    ComputeNormalsAndTangents(g);
    return g;
}

Scene MakeGumScene() {
    return OneMesh(kGumMeshNode, MakeGumBubble(), JellyMaterial("Gum", kGumPink, 0.95f));
}

void WriteGum(Output& output) {
    const Geometry bubble = MakeGumBubble();
    // Each model with its material as a document too: the model loader reads a material's colour
    // and shader only, and the jelly look needs its shade and rim as well.
    auto model = [&output](const std::string& address, const std::string& file, Scene scene) {
        output.Material(address + "Material", file + "_material.json",
                        MaterialDocument(scene.materials.front()));
        output.Model(address, file + ".glb", scene);
    };
    model("Gum/Model", "gum/gum", MakeGumScene());
    // Held where it leaves the lips, free over the rest of the ball.
    const auto soft = ConnectAlongEdges(bubble, [](Vector3 p) {
        const float t = std::clamp((p.z - 0.1f * kGumRadius) / (0.6f * kGumRadius), 0.0f, 1.0f);
        return 1 - t * t * (3 - 2 * t);
    });
    output.Data("Gum/BakedConnections", "gum/gum_connections.json", ConnectionsDocument(soft),
                Json::Format::Compact);
    output.Controller("Gum/Animator", "gum/gum_controller.json", GumController());
    model("Gum/FloorModel", "gum/floor_gum",
          OneMesh("FloorGum", FloorSplat(), JellyMaterial("FloorGum", kGumPink, 0.7f)));
    model("Effects/Star", "effects/star",
          OneMesh("Star", PuffyStar(), JellyMaterial("Star", kStarYellow, 0.8f)));
    model("Effects/Puff", "effects/puff",
          OneMesh("Puff", Ball({0.09f, 0.07f, 0.09f}), JellyMaterial("Puff", kPuffWhite, 0.2f)));
    model("Effects/GumBit", "effects/gum_bit",
          OneMesh("GumBit", Ball({0.07f, 0.05f, 0.06f}), JellyMaterial("GumBit", kGumPink, 0.9f)));
}

}  // namespace PetContent
