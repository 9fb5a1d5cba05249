/*
 * Turns placement values into UI objects. The small functions compute an Area; Rect creates an
 * object and applies one, Image builds on Rect, and Button builds on Image, so a button also has
 * an image and a rect on the same object. BlurredBackdrop adds a material to a full-parent image.
 */
#include "shell/shell_layout.h"

#include "engine/objects/game_object.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader.h"
#include "engine/ui/raycaster.h"

namespace UI::Shell::Layout {

// With the anchors on the parent's corners, a size delta of zero means exactly the parent's size.
Area Stretched() {
    return Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

Area Centered(Engine::Vector2 size, Engine::Vector2 offset) {
    return Area{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

Area TopLeft(Engine::Vector2 inset, Engine::Vector2 size) {
    return Area{{0, 1}, {0, 1}, {0, 1}, {inset.x, -inset.y}, size};
}

// Y grows upwards, so moving in from this corner makes both signs negative: an inset of {44, 44}
// gives the position {-44, -44}.
Area TopRight(Engine::Vector2 inset, Engine::Vector2 size) {
    return Area{{1, 1}, {1, 1}, {1, 1}, {-inset.x, -inset.y}, size};
}

// The anchors span the width but share one height, so x = 0 means the full width while y is the
// height itself.
Area TopStrip(float height) {
    return Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}};
}

// The pivot lies on the left edge, so a change of width moves only the right edge.
Area MiddleLeft(Engine::Vector2 size, Engine::Vector2 offset) {
    return Area{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, offset, size};
}

Engine::RectTransform& MakeInteractive(Engine::Component& screen) {
    auto& object = screen.GameObject();
    if (!object.GetComponent<Engine::UI::GraphicRaycaster>())
        object.AddComponent<Engine::UI::GraphicRaycaster>();
    return *object.GetComponent<Engine::RectTransform>();
}

Engine::Ref<Engine::RectTransform> Rect(const std::string& name, Engine::Transform& parent,
                                        const Area& area) {
    auto object = Engine::GameObject::CreateRect(name, parent);
    auto rect = object->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin(area.anchorMin);
    rect->SetAnchorMax(area.anchorMax);
    rect->SetPivot(area.pivot);
    rect->SetSizeDelta(area.size);
    rect->SetAnchoredPosition(area.position);
    return rect;
}

Engine::Ref<Engine::UI::Image> Image(const std::string& name, Engine::Transform& parent, const Area& area) {
    return Rect(name, parent, area)->GameObject().AddComponent<Engine::UI::Image>();
}

Engine::Ref<Engine::UI::Button> Button(const std::string& name, Engine::Transform& parent, const Area& area) {
    return Image(name, parent, area)->GameObject().AddComponent<Engine::UI::Button>();
}

Engine::Ref<UI::Components::BlurredBackground> BlurredBackdrop(const std::string& name,
                                                               Engine::Transform& parent) {
    // Reuses a shader already known by this name; otherwise creates one that declares the two
    // properties set below.
    auto shader = Engine::Shader::Find("UI/Blur");
    if (!shader)
        shader = Engine::Shader::Create(
            "UI/Blur",
            {{"_Color", Engine::ShaderPropertyType::Color, Engine::Vector4(1, 1, 1, 1)},
             {"_Size", Engine::ShaderPropertyType::Float, 0.0f}},
            Engine::RenderQueue::Transparent);
    // A new material for each backdrop, so a change to one does not show on another.
    auto material = std::make_shared<Engine::Material>(shader);
    material->SetColor("_Color", Engine::Color(0.35f, 0.3f, 0.5f, 0.6f));
    material->SetFloat("_Size", 4);
    auto image = Image(name, parent, Stretched());
    image->SetMaterial(material);
    return image->GameObject().AddComponent<UI::Components::BlurredBackground>(/*isInitiallyShown=*/false);
}

}  // namespace UI::Shell::Layout
