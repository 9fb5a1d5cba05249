/*
 * Keeps a list of the enabled canvases and fits each screen-space root canvas to the screen. A
 * nested canvas takes its render mode, scale factor and reference pixels from the topmost enabled
 * canvas above it, while sorting stops at the nearest canvas that overrides it. UpdateRootRect
 * does the fitting and skips the work when screen size and scale equal what it last applied; code
 * that must force a rewrite zeroes that record first. Enabling, disabling and reparenting send a
 * hierarchy notification, after which graphics can look for their canvas again.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <string>

#include "engine/exceptions.h"
#include "engine/objects/instantiate.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/screen.h"

namespace Engine::UI {

namespace {
std::vector<Canvas*> g_canvases;
}  // namespace

// The walk starts at the parent, so a canvas never finds itself. Disabled canvases are passed
// over, which makes a canvas below a disabled one a root if nothing enabled is further up.
Canvas* Canvas::ParentCanvas() const {
    for (auto t = Transform().Parent(); t; t = t->Parent()) {
        for (auto& c : t->GameObject().GetComponents<Canvas>())
            if (auto strong = c.Lock(); strong && strong->IsActiveAndEnabled()) return strong.get();
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* parent = c->ParentCanvas()) c = parent;
    return *c;
}

Canvas& Canvas::SortingRoot() {
    Canvas* c = this;
    while (!c->_overrideSorting) {
        Canvas* parent = c->ParentCanvas();
        if (!parent) break;
        c = parent;
    }
    return *c;
}

UI::RenderMode Canvas::RenderMode() const {
    const Canvas* parent = ParentCanvas();
    return parent ? parent->RenderMode() : _renderMode;
}

// A nested canvas stores the mode but keeps reporting its root's mode until it becomes a root
// itself.
void Canvas::SetRenderMode(UI::RenderMode mode) {
    _renderMode = mode;
    *_appliedRoot = Vector3::Zero();
    UpdateRootRect();
}

float Canvas::ScaleFactor() const {
    const Canvas* parent = ParentCanvas();
    return parent ? parent->ScaleFactor() : _scaleFactor;
}

void Canvas::SetScaleFactor(float scale) {
    // Written as a negation so that NaN is rejected too. UpdateRootRect divides by this value.
    if (!(scale > 0))
        throw System::ArgumentOutOfRangeException("Canvas scale factor must be positive, got " +
                                                  std::to_string(scale));
    // Unlike the render mode, a scale set on a nested canvas is dropped, not stored.
    if (ParentCanvas()) return;
    _scaleFactor = scale;
    UpdateRootRect();
}

float Canvas::ReferencePixelsPerUnit() const {
    const Canvas* parent = ParentCanvas();
    return parent ? parent->ReferencePixelsPerUnit() : _referencePixelsPerUnit;
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit) {
    if (ParentCanvas()) return;
    _referencePixelsPerUnit = pixelsPerUnit;
}

int Canvas::SortingOrder() const {
    const Canvas* c = this;
    while (!c->_overrideSorting) {
        const Canvas* parent = c->ParentCanvas();
        if (!parent) break;
        c = parent;
    }
    return c->_sortingOrder;
}

void Canvas::SetOverrideSorting(bool override) {
    _overrideSorting = override;
}

Engine::Rect Canvas::PixelRect() const {
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

std::span<Canvas* const> Canvas::AllCanvases() {
    return g_canvases;
}

void Canvas::UpdateRootRect() {
    if (!IsActive() || _renderMode == UI::RenderMode::WorldSpace || ParentCanvas()) return;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The third component carries the scale, so one comparison covers all the inputs of the rect.
    const Vector3 wanted{w, h, _scaleFactor};
    if (*_appliedRoot == wanted) return;
    *_appliedRoot = wanted;
    auto& rect = RectTransform();
    rect.SetAnchorMin(Vector2::Zero());
    rect.SetAnchorMax(Vector2::Zero());
    rect.SetPivot({0.5f, 0.5f});
    // Dividing here and scaling below cancel out: a 1920x1080 screen at scale 2 gives a 960x540
    // rect, drawn twice as large and centred on (960, 540).
    rect.SetSizeDelta({w / _scaleFactor, h / _scaleFactor});
    rect.SetLocalRotation(Quaternion::Identity());
    rect.SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    rect.SetPosition({w / 2, h / 2, 0});
}

void Canvas::ForceUpdateCanvases() {
    // Iterates a copy because changing a rect can run code that enables or disables canvases. The
    // lookup compares pointers only, so a canvas that has left the list is not dereferenced.
    auto canvases = g_canvases;
    for (Canvas* c : canvases)
        if (std::find(g_canvases.begin(), g_canvases.end(), c) != g_canvases.end()) c->UpdateRootRect();
    // Layout comes after the root rects, because it depends on their size.
    LayoutRebuilder::PerformPendingRebuilds();
}

void Canvas::Awake() {
    if (!dynamic_cast<Engine::RectTransform*>(&Transform()))
        GameObject().AddComponent<Engine::RectTransform>();
}

void Canvas::OnEnable() {
    g_canvases.push_back(this);
    *_appliedRoot = Vector3::Zero();
    UpdateRootRect();
    NotifyCanvasHierarchyChanged(GameObject());
}

void Canvas::OnDisable() {
    std::erase(g_canvases, this);
    // Its graphics move to the next canvas above, if any.
    auto graphics = std::move(*_graphics);
    _graphics->clear();
    // Clearing the back pointer first keeps Register from calling RemoveGraphic on this canvas; it
    // then searches upwards for the next enabled one.
    for (Graphic* g : graphics) {
        *g->_canvas = nullptr;
        g->Register();
    }
    NotifyCanvasHierarchyChanged(GameObject());
}

void Canvas::OnTransformParentChanged() {
    *_appliedRoot = Vector3::Zero();
    UpdateRootRect();
    NotifyCanvasHierarchyChanged(GameObject());
}

void Canvas::RemapReferences(const CloneMap& map) {
    _worldCamera = map.Map(_worldCamera);
}

void Canvas::AddGraphic(Graphic& graphic) {
    _graphics->push_back(&graphic);
}
void Canvas::RemoveGraphic(Graphic& graphic) {
    std::erase(*_graphics, &graphic);
}

}  // namespace Engine::UI
