/*
 * Builds the pieces the image tests put together: materials with unlit shaders, an orthographic
 * camera, textured or coloured quads, a four-colour texture and a sphere mesh. A test makes a
 * camera and some quads, each quad taking a material from here or one of its own, and then renders
 * a frame. The camera and quad builders create their own game object and return the component, so
 * a caller can adjust it further or ignore it.
 */
#pragma once
// Small scenes for the image tests: cameras looking down +z from z = -5 and quads at the origin.
#include <cmath>
#include <memory>
#include <string>

#include "engine/objects/objects.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/texture_2d.h"

namespace RenderTest {

// Shaders as the app declares them, with white colour defaults.
inline std::shared_ptr<Engine::Shader> UnlitShader(const std::string& name) {
    // The texture has no default, so a material made from this shader has none until
    // SetMainTexture is called, as ColorMaterial leaves it.
    return Engine::Shader::Create(name,
                                  {{"_Color", Engine::ShaderPropertyType::Color, Engine::Vector4(1, 1, 1, 1)},
                                   {"_MainTex", Engine::ShaderPropertyType::Texture, std::nullopt}});
}

inline std::shared_ptr<Engine::Material> ColorMaterial(Engine::Color color) {
    auto material = std::make_shared<Engine::Material>(UnlitShader("Unlit/Color"));
    material->SetColor(color);
    return material;
}

inline std::shared_ptr<Engine::Material> TextureMaterial(std::shared_ptr<Engine::Texture> texture) {
    auto material = std::make_shared<Engine::Material>(UnlitShader("Unlit/Texture"));
    material->SetMainTexture(std::move(texture));
    return material;
}

// An orthographic camera seeing -1..1 across, clearing to `background`.
inline Engine::Ref<Engine::Camera> OrthoCamera(const std::string& name, Engine::Color background) {
    auto object = Engine::GameObject::Create(name);
    object->Transform().SetLocalPosition({0, 0, -5});
    auto camera = object->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    // The size is half the height of the view, so 2 units fill it. On a 64 pixel target one unit
    // is 32 pixels, and a quad of size 1.5 covers 48.
    camera->SetOrthographicSize(1);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    return camera;
}

// A camera draws the quad only if its culling mask has the bit 1 << layer. A larger z is farther
// from the cameras made above, which matters for depth and blending order.
inline Engine::Ref<Engine::MeshRenderer> Quad(const std::string& name,
                                              std::shared_ptr<Engine::Material> material,
                                              Engine::Vector3 position = {}, float size = 1, int layer = 0) {
    auto object = Engine::GameObject::Create(name);
    object->SetLayer(layer);
    object->Transform().SetLocalPosition(position);
    object->Transform().SetLocalScale({size, size, 1});
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Mesh::Quad());
    auto renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// 2 x 2 texels: red, green along the bottom; blue, white along the top.
inline std::shared_ptr<Engine::Texture2D> Checker() {
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    texture->SetPixel(0, 0, Engine::Color::Red());
    texture->SetPixel(1, 0, Engine::Color::Green());
    texture->SetPixel(0, 1, Engine::Color::Blue());
    texture->SetPixel(1, 1, Engine::Color::White());
    texture->SetFilterMode(Engine::FilterMode::Point);
    // Has to follow the SetPixel calls: edits reach the drawn texture only on Apply.
    texture->Apply();
    return texture;
}

// A UV sphere of radius 1 with outward normals.
inline std::shared_ptr<Engine::Mesh> Sphere(int rings = 24, int segments = 32) {
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector2> uv;
    // Both ends are included, giving rings + 1 rows from the top pole to the bottom one. Both
    // counts must be above zero, since they are divisors below.
    for (int ring = 0; ring <= rings; ++ring) {
        const float theta = static_cast<float>(ring) / rings * Engine::Mathf::PI;
        // The last column repeats the positions of the first but has u = 1 instead of 0. Without
        // it the closing strip would run the texture backwards from near 1 to 0.
        for (int segment = 0; segment <= segments; ++segment) {
            const float phi = static_cast<float>(segment) / segments * 2 * Engine::Mathf::PI;
            positions.push_back(
                {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
            uv.push_back({static_cast<float>(segment) / segments, 1 - static_cast<float>(ring) / rings});
        }
    }
    std::vector<int> triangles;
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            // A row holds segments + 1 vertices, so b is the vertex straight below a. With 32
            // segments, ring 1 and segment 2 give a = 1 * 33 + 2 = 35 and b = 68, and the
            // triangles 35, 68, 36 and 36, 68, 69. At each pole one of the two has no area, as the
            // pole's vertices coincide.
            const int a = ring * (segments + 1) + segment, b = a + segments + 1;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices(positions);
    // On a sphere of radius 1 about the origin each position is also its unit normal; another
    // radius or centre would need normals of its own.
    mesh->SetNormals(positions);
    mesh->SetUv(uv);
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace RenderTest
