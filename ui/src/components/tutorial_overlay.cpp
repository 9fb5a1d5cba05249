/*
 * Frames a target with four panels and a centre piece, so that a hole is left where the target
 * stands. Show measures the target against the container and sizes the panels once; it does not
 * follow a target that moves later. Hide deactivates the container.
 */
#include "ui/components/tutorial_overlay.h"

#include "engine/objects/rect_transform_utility.h"

namespace UI::Components {

void TutorialOverlay::SetRectSizeWithCurrentAnchors(Engine::RectTransform& panel, Engine::Vector2 size,
                                                    Engine::Vector2 position) {
    panel.SetAnchoredPosition(position);
    panel.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.y);
    panel.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.x);
}

void TutorialOverlay::Hide() {
    _panels.container->GameObject().SetActive(false);
}

void TutorialOverlay::Show(const Engine::Ref<Engine::RectTransform>& shown) {
    auto& [container, left, upper, right, bottom, center, target] = _panels;
    container->GameObject().SetActive(true);
    target = shown;

    const Engine::Vector3 c =
        Engine::RectTransformUtility::CalculateRelativeRectTransformBounds(*container, *target).Center();
    const Engine::Vector2 hole = target->SizeDelta();
    const float w = hole.x, h = hole.y;
    const float W = container->Rect().width, H = container->Rect().height;

    // The container's origin is its upper-left corner, so c.y is negative inside it. In a 1000 x
    // 2000 container with a 200 x 100 target centred at (300, -500), left is 200 wide, upper 450
    // high, right 600 wide and bottom 1450 high.
    SetRectSizeWithCurrentAnchors(*left, {c.x - w / 2, H}, left->AnchoredPosition());
    SetRectSizeWithCurrentAnchors(*upper, {w, -c.y - h / 2}, {c.x - w / 2, 0});
    SetRectSizeWithCurrentAnchors(*right, {W - c.x - w / 2, H}, right->AnchoredPosition());
    SetRectSizeWithCurrentAnchors(*bottom, {w, c.y + H - h / 2}, {c.x - w / 2, 0});
    SetRectSizeWithCurrentAnchors(*center, {w, h}, {c.x, c.y});
}

}  // namespace UI::Components
