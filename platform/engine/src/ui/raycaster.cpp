/*
 * Finds the graphics of a canvas under the pointer and appends one result for each, along with the
 * data needed to order hits later. Results are left in the canvas's graphic order, not sorted by
 * what is drawn on top. Enabled raycasters keep themselves in a global list.
 */
#include "engine/ui/raycaster.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

namespace {
// Plain pointers without ownership: OnDisable must run before a raycaster is destroyed, or its
// entry would dangle.
std::vector<BaseRaycaster*> g_raycasters;

// Lists sibling indices from just below the root down to the object: child 1 of the root's child 2
// gives {2, 1}, and the root itself gives an empty path.
std::vector<int> DrawPath(const Transform& from, const Transform& sortingRoot) {
    std::vector<int> path;
    for (const Transform* t = &from; t && t != &sortingRoot;) {
        path.push_back(t->GetSiblingIndex());
        auto parent = t->Parent();
        t = parent ? parent.Get() : nullptr;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

int RankOf(const Canvas& canvas) {
    auto all = Canvas::AllCanvases();
    auto it = std::find(all.begin(), all.end(), &canvas);
    // A canvas that is not found ranks behind all others, at the list's length.
    return static_cast<int>(it - all.begin());
}
}  // namespace

std::span<BaseRaycaster* const> BaseRaycaster::All() {
    // The span views the live list, so enabling or disabling a raycaster while iterating can
    // invalidate it.
    return g_raycasters;
}

void BaseRaycaster::OnEnable() {
    g_raycasters.push_back(this);
}
void BaseRaycaster::OnDisable() {
    std::erase(g_raycasters, this);
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    auto canvasRef = GetComponent<Canvas>();
    auto canvas = canvasRef.Lock();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    const Vector2 point = eventData.position;

    Canvas* sortingRoot = nullptr;
    const auto graphics = canvas->Graphics();
    const std::size_t n = graphics.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The sweep is bound by memory: load a few graphics ahead.
        if (i + 16 < n) graphics[i + 16]->PrefetchOwnHitData();
        if (i + 8 < n) graphics[i + 8]->PrefetchRectHitData();
        Graphic* g = graphics[i];
        // Ordered so that the graphic's own Raycast is asked just for targets that contain the
        // point.
        if (!g->RaycastTarget() || !g->ContainsScreenPoint(point) || !g->Raycast(point)) continue;
        const Engine::Transform& t = g->Transform();
        // Facing is judged by the z of the rotated forward axis: a half turn about y gives -1 and
        // is skipped, as is 0, seen edge-on.
        if (_ignoreReversedGraphics && (t.Rotation() * Vector3::Forward()).z <= 0) continue;
        // Looked up at the first hit and then reused, so a miss costs no search.
        if (!sortingRoot) sortingRoot = &canvas->SortingRoot();
        RaycastResult hit;
        hit.gameObject = Ref<Engine::GameObject>(&g->GameObject());
        hit.module = this;
        hit.graphic = g;
        // Taken before the push, so it equals the hit's position in the caller's list, including
        // earlier entries.
        hit.index = static_cast<int>(results.size());
        hit.sortingOrder = sortingRoot->SortingOrder();
        hit.screenPosition = point;
        hit.worldPosition = {point.x, point.y, t.Position().z};
        hit.drawPath = DrawPath(t, sortingRoot->Transform());
        hit.sortingRoot = sortingRoot;
        hit.sortingRootRank = RankOf(*sortingRoot);
        results.push_back(std::move(hit));
    }
}

}  // namespace Engine::UI
