#pragma once
// A paintable scene for the painting tests: a main camera looking down +z from z = -5 (the
// image tests' camera) and a paintable object at the origin with its mesh collider, draw texture
// (the brush as its update material) and a painted-part material whose layer follows the strokes.
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/objects/objects.h"
#include "engine/physics/collider.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/custom_render_texture.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/texture_2d.h"
#include "pet/paint/mesh_paint_item.h"
#include "render_scene_support.h"

namespace PaintTest {

inline std::shared_ptr<Engine::Texture2D> Plain(Engine::Color color) {
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    texture->SetPixel(0, 0, color);
    texture->Apply();
    return texture;
}

inline std::shared_ptr<Engine::Material> Brush() {
    using Engine::ShaderPropertyType;
    return std::make_shared<Engine::Material>(Engine::Shader::Create(
        "Mooble/PaintBrush", {{"_Color", ShaderPropertyType::Color, Engine::Vector4(1, 1, 1, 1)},
                              {"_Point1", ShaderPropertyType::Vector, Engine::Vector4(-1, -1, -1, 0)},
                              {"_Point2", ShaderPropertyType::Vector, Engine::Vector4(-1, -1, -1, 0)},
                              {"_Inner", ShaderPropertyType::Float, 0.03f},
                              {"_Outer", ShaderPropertyType::Float, 0.05f},
                              {"_Speed", ShaderPropertyType::Float, 1.0f}}));
}

inline std::shared_ptr<Engine::CustomRenderTexture> DrawTexture() {
    auto draw = std::make_shared<Engine::CustomRenderTexture>(128, 128);
    draw->SetMaterial(Brush());
    return draw;
}

// A drawable item's material: its look on `base`, the paintable area the whole `mask`, and its
// own painted layer in "_DrawTex" (updated every frame from whatever draw texture it is given).
inline std::shared_ptr<Engine::Material> PaintedPart(
    Engine::Color base, std::shared_ptr<Engine::Texture> mask = Plain(Engine::Color::White())) {
    using Engine::ShaderPropertyType;
    auto layer = std::make_shared<Engine::CustomRenderTexture>(128, 128);
    layer->SetMaterial(std::make_shared<Engine::Material>(
        Engine::Shader::Create("Mooble/PaintLayer", {{"_Draw", ShaderPropertyType::Texture, std::nullopt}})));
    layer->SetUpdateMode(Engine::CustomRenderTextureUpdateMode::Realtime);
    auto part = std::make_shared<Engine::Material>(Engine::Shader::Create(
        "Mooble/PaintedPart", {{"_Color", ShaderPropertyType::Color, Engine::Vector4(1, 1, 1, 1)},
                               {"_MainTex", ShaderPropertyType::Texture, std::nullopt},
                               {"_DrawTex", ShaderPropertyType::Texture, std::nullopt},
                               {"_MaskTex", ShaderPropertyType::Texture, std::nullopt},
                               {"_Fill", ShaderPropertyType::Int, 0.0f}}));
    part->SetMainTexture(Plain(base));
    part->SetTexture("_DrawTex", layer);
    part->SetTexture("_MaskTex", std::move(mask));
    return part;
}

inline Engine::Ref<Engine::Camera> MainCamera(Engine::Color background = {0.99f, 0.95f, 0.9f, 1}) {
    auto camera = RenderTest::OrthoCamera("camera", background);
    camera->GameObject().SetTag(Engine::Camera::kMainCameraTag);
    return camera;
}

// An object with a mesh, its renderer and its collider; a paint item when `paintable`.
inline Engine::Ref<Engine::GameObject> Body(const std::string& name, std::shared_ptr<Engine::Mesh> mesh,
                                            std::shared_ptr<Engine::Material> material,
                                            Engine::Vector3 position, float size, bool paintable) {
    auto object = Engine::GameObject::Create(name);
    object->Transform().SetLocalPosition(position);
    object->Transform().SetLocalScale({size, size, size});
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    object->AddComponent<Engine::MeshCollider>()->SetSharedMesh(std::move(mesh));
    if (paintable) object->AddComponent<Game::Paint::MeshPaintItem>()->SetDrawRenderTexture(DrawTexture());
    return object;
}

}  // namespace PaintTest
