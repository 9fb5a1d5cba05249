/*
 * Builds the objects of the tutorial pointer and the tutorial overlay in code. Each template has a
 * path and a builder that creates the root, its children and finally the component, which receives
 * the parts it drives. The position and size arithmetic of those components counts on the anchors
 * and pivots chosen here.
 */
#include "ui/components/tutorial_templates.h"

#include "engine/ui/canvas_group.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/components/tutorial_overlay.h"
#include "ui/components/tutorial_pointer_wrapper.h"

namespace UI::Components::Templates {

namespace {

using Shell::Layout::Area;
namespace Kit = Shell::Kit;

// The kit's hand: 160 x 208 with the fingertip at (66, 12) from its upper-left corner.
constexpr float kHandScale = 1.4f;
const Engine::Vector2 kHandSize{160 * kHandScale, 208 * kHandScale};
// The pivot counts from the lower-left corner, so y is turned over: (66, 12) becomes about (0.41,
// 0.94). With the pivot at the fingertip, that point stays in place when the hand is rotated.
const Engine::Vector2 kFingertip{66.0f / 160, 1 - 12.0f / 208};

Engine::Ref<Engine::RectTransform> StretchedRoot(Engine::GameObject& object) {
    auto rect = object.AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    // With the anchors on the parent's corners, a zero size delta means the parent's full size.
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

Engine::Ref<Engine::RectTransform> ShadePanel(const char* name, Engine::Transform& parent, Area area) {
    auto panel = Shell::Layout::Image(name, parent, area);
    Kit::MakeShade(*panel);
    return panel->GetComponent<Engine::RectTransform>();
}

}  // namespace

Engine::Template TutorialPointer() {
    return Engine::Template("UI/TutorialPointer", [] {
        auto object = Engine::GameObject::Create("TutorialPointer");
        auto& root = *StretchedRoot(*object);
        auto group = object->AddComponent<Engine::UI::CanvasGroup>();
        // The child taps what the hand points at, through the hand.
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        auto container = Shell::Layout::Rect("PointerContainer", root, Shell::Layout::Centered({0, 0}));
        auto hand = Shell::Layout::Image("Hand", *container,
                                         Area{{0.5f, 0.5f}, {0.5f, 0.5f}, kFingertip, {0, 0}, kHandSize});
        hand->SetSprite(Kit::Sprite("PointerHand"));
        hand->SetRaycastTarget(false);
        object->AddComponent<TutorialPointerWrapper>(group, container, hand);
        return object;
    });
}

Engine::Template TutorialOverlay() {
    return Engine::Template("UI/TutorialOverlay", [] {
        auto object = Engine::GameObject::Create("TutorialOverlay");
        auto& root = *StretchedRoot(*object);
        // Its origin at the upper-left corner, where the panels' sizes count from.
        auto container = Shell::Layout::Rect("Container", root, Area{{0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}});
        // Written in full because the function of this name hides the class inside this namespace.
        UI::Components::TutorialOverlay::Panels panels;
        panels.container = container;
        // Left and right hang on the container's side edges with the pivot on the edge, so a new
        // width grows inwards.
        panels.left = ShadePanel("Left", *container, Area{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
        panels.right = ShadePanel("Right", *container, Area{{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}});
        // Upper grows down from the top edge and bottom grows up from the lower one; their x
        // counts from the left edge.
        panels.upper = ShadePanel("Upper", *container, Area{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}});
        panels.bottom = ShadePanel("Bottom", *container, Area{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
        // With the pivot in the middle and the anchor in the upper-left corner, the target's
        // centre serves as the position unchanged.
        auto center =
            Shell::Layout::Image("Center", *container, Area{{0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        center->SetSprite(Kit::Sprite("TutorialHole"));
        center->SetType(Engine::UI::Image::Type::Sliced);
        // Taps in the hole reach what it shows.
        center->SetRaycastTarget(false);
        panels.center = center->GetComponent<Engine::RectTransform>();
        object->AddComponent<UI::Components::TutorialOverlay>(panels);
        return object;
    });
}

}  // namespace UI::Components::Templates
