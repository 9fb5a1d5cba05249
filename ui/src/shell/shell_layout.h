#pragma once
// Building blocks of the shell's object templates: rects placed by anchors, images and buttons.
#include <string>

#include "engine/math/vector2.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/components/blurred_background.h"

namespace UI::Shell::Layout {

// Where a rect sits in its parent: anchors, pivot, anchored position and size delta.
struct Area {
    Engine::Vector2 anchorMin{0.5f, 0.5f};
    Engine::Vector2 anchorMax{0.5f, 0.5f};
    Engine::Vector2 pivot{0.5f, 0.5f};
    Engine::Vector2 position{0, 0};
    Engine::Vector2 size{0, 0};
};

// Over the whole parent.
Area Stretched();
// Of a fixed size, its centre `offset` from the parent's centre.
Area Centered(Engine::Vector2 size, Engine::Vector2 offset = {0, 0});
// Of a fixed size, its top-left corner `inset` in from the parent's top-left corner.
Area TopLeft(Engine::Vector2 inset, Engine::Vector2 size);
// Of a fixed size, its top-right corner `inset` in from the parent's top-right corner.
Area TopRight(Engine::Vector2 inset, Engine::Vector2 size);
// Along the parent's top edge, `height` high.
Area TopStrip(float height);
// Of a fixed size, its left edge at the parent's left edge, vertically centred.
Area MiddleLeft(Engine::Vector2 size, Engine::Vector2 offset = {0, 0});

// The screen object's rect; the object gets a raycaster so that taps reach its widgets.
Engine::RectTransform& MakeInteractive(Engine::Component& screen);

Engine::Ref<Engine::RectTransform> Rect(const std::string& name, Engine::Transform& parent, const Area& area);
Engine::Ref<Engine::UI::Image> Image(const std::string& name, Engine::Transform& parent, const Area& area);
Engine::Ref<Engine::UI::Button> Button(const std::string& name, Engine::Transform& parent, const Area& area);
// A full-parent backdrop drawn with a blur material, tinted and blurred once shown; it catches the
// taps that miss the popup above it.
Engine::Ref<UI::Components::BlurredBackground> BlurredBackdrop(const std::string& name,
                                                               Engine::Transform& parent);

}  // namespace UI::Shell::Layout
