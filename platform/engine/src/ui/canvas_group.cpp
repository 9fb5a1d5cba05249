/*
 * Combines the canvas groups on an object and its ancestors into one answer for alpha, interaction
 * and raycast blocking. The three static queries share one upward walk, and property or enable
 * changes on an active object send a notification so that dependants can ask again.
 */
#include "engine/ui/canvas_group.h"

#include "engine/math/mathf.h"

namespace Engine::UI {

namespace {
// Visits the enabled groups on `object` and above it, nearest first, up to and including the
// first that ignores its parents; stops early when `visit` returns false.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o;) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->Enabled()) continue;
            if (!visit(*group)) return;
            // Only marks the end: the remaining groups on this same object are still visited
            // before the walk stops.
            if (group->IgnoreParentGroups()) stop = true;
        }
        if (stop) return;
        auto parent = o->Transform().Parent();
        o = parent ? &parent->GameObject() : nullptr;
    }
}
}  // namespace

void CanvasGroup::SetInteractable(bool interactable) {
    if (SetProperty(_interactable, interactable)) Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    if (SetProperty(_blocksRaycasts, blocks)) Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (SetProperty(_ignoreParentGroups, ignore)) Changed();
}

// The position plays no part, as a group blocks or passes raycasts as a whole.
bool CanvasGroup::IsRaycastLocationValid(Vector2) const {
    return _blocksRaycasts;
}

float CanvasGroup::GroupAlpha(const Engine::GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&alpha](const CanvasGroup& g) {
        // Clamped before multiplying, so an alpha of 2 counts as 1. Groups of 0.5 and 0.5 give
        // 0.25.
        alpha *= Mathf::Clamp01(g.Alpha());
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const Engine::GameObject& object) {
    bool allow = true;
    // The assignment is also the return value, so the first group that forbids interaction ends
    // the walk. Without groups the answer stays true.
    ForEachGroup(object, [&allow](const CanvasGroup& g) { return allow = g.Interactable(); });
    return allow;
}

bool CanvasGroup::GroupsBlockRaycasts(const Engine::GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&blocks](const CanvasGroup& g) { return blocks = g.BlocksRaycasts(); });
    return blocks;
}

void CanvasGroup::OnEnable() {
    Changed();
}
void CanvasGroup::OnDisable() {
    Changed();
}

void CanvasGroup::Changed() {
    if (GameObject().ActiveInHierarchy()) NotifyCanvasGroupChanged(GameObject());
}

}  // namespace Engine::UI
