/*
 * Tells the active UI behaviours below an object that a canvas group or the canvas hierarchy
 * changed, and gives a behaviour its transform as a rect transform. Both notifications collect
 * their receivers first and call them afterwards, so a handler can change the tree without
 * disturbing the walk; a receiver whose Ref no longer locks is skipped.
 */
#include "engine/ui/ui_behaviour.h"

#include <vector>

#include "engine/exceptions.h"

namespace Engine::UI {

namespace {
std::vector<Ref<UIBehaviour>> ActiveUIBehaviours(GameObject& root) {
    std::vector<Ref<UIBehaviour>> found;
    root.VisitTree(false, [&found](Component& c) {
        if (auto* b = dynamic_cast<UIBehaviour*>(&c); b && b->IsActive()) found.emplace_back(b);
        return true;
    });
    return found;
}
}  // namespace

Engine::RectTransform& UIBehaviour::RectTransform() const {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&Transform());
    if (!rect) throw System::InvalidOperationException("'" + Name() + "' has no RectTransform");
    return *rect;
}

void UIBehaviour::NotifyCanvasGroupChanged(Engine::GameObject& root) {
    for (auto& b : ActiveUIBehaviours(root))
        if (auto strong = b.Lock()) strong->OnCanvasGroupChanged();
}

void UIBehaviour::NotifyCanvasHierarchyChanged(Engine::GameObject& root) {
    for (auto& b : ActiveUIBehaviours(root))
        if (auto strong = b.Lock()) strong->OnCanvasHierarchyChanged();
}

}  // namespace Engine::UI
