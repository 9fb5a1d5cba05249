/*
 * Holds the colour, material and dirty flags of a UI element, tests screen points against it and
 * keeps it registered with the nearest enabled canvas on its own object or above. Register is
 * called on enable, reparenting and canvas changes, and moves the graphic only if a different
 * canvas is found. Layout changes also go to the layout rebuilder, while vertex and material
 * changes only set flags.
 */
#include "engine/ui/graphic.h"

#include <cstring>
#include <type_traits>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/screen_space.h"

namespace Engine::UI {

void Graphic::SetColor(Engine::Color color) {
    if (_color == color) return;
    _color = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Engine::Material> material) {
    if (_material == material) return;
    _material = std::move(material);
    SetMaterialDirty();
}

void Graphic::CrossFadeColor(Engine::Color target, float, bool, bool useAlpha) {
    // Without useAlpha the current renderer alpha is kept. The colour from SetColor is not
    // touched, so no dirty flag is needed.
    _rendererColor = useAlpha ? target : Engine::Color{target.r, target.g, target.b, _rendererColor.a};
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    _rendererColor.a = alpha;
}

bool Graphic::ContainsScreenPointSlow(const Engine::RectTransform& rect, Vector2 screenPoint) const {
    float m[16];
    std::memcpy(m, &rect.LocalToWorldMatrix(), sizeof m);
    const Engine::Rect& r = rect.Rect();
    HitCache& c = *_hitCache;
    // These entries hold the x axis, y axis and translation in the plane, all that the 2D mapping
    // below depends on.
    const float key[6] = {m[0], m[1], m[4], m[5], m[12], m[13]};
    std::memcpy(c.key, key, sizeof key);
    c.rect = r;
    c.valid = true;
    // Without rotation or shear the inverse is one subtraction and one multiplication per axis.
    // Zero scales are excluded, as they have no inverse.
    c.axisAligned = m[1] == 0 && m[4] == 0 && m[0] != 0 && m[5] != 0;
    c.invX = c.axisAligned ? 1 / m[0] : 0;
    c.invY = c.axisAligned ? 1 / m[5] : 0;
    c.tx = m[12];
    c.ty = m[13];
    // The padding holds left, bottom, right and top in x, y, z and w; positive values shrink the
    // hit area.
    c.xMin = r.XMin() + _raycastPadding.x;
    c.xMax = r.XMax() - _raycastPadding.z;
    c.yMin = r.YMin() + _raycastPadding.y;
    c.yMax = r.YMax() - _raycastPadding.w;
    if (!c.axisAligned)
        return RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, _raycastPadding);
    // With a scale of 2 and a translation of 100, screen x 150 maps to local x 25. The upper edges
    // are exclusive, so a shared edge belongs to only one of two neighbours.
    const float x = (screenPoint.x - c.tx) * c.invX, y = (screenPoint.y - c.ty) * c.invY;
    return x >= c.xMin && x < c.xMax && y >= c.yMin && y < c.yMax;
}

// Climbs from the graphic's own object, and a single enabled filter can reject the point.
bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!IsActive()) return false;
    bool ignoreParentGroups = false;
    for (const Engine::GameObject* o = &GameObject(); o;) {
        bool continueTraversal = true;
        for (const auto& c : o->Components()) {
            // A canvas with its own sorting ends the climb, but only after the other components on
            // this object have been asked.
            if (auto* canvas = dynamic_cast<const UI::Canvas*>(c.get());
                canvas && canvas->IsActiveAndEnabled() && canvas->OverrideSorting())
                continueTraversal = false;
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
            if (!filter) continue;
            auto* behaviour = dynamic_cast<const Behaviour*>(c.get());
            if (behaviour && !behaviour->Enabled()) continue;
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                // Later groups are skipped, even on this object, while filters of other kinds are
                // still asked. The group that sets the flag is itself checked below.
                if (ignoreParentGroups) continue;
                if (group->IgnoreParentGroups()) ignoreParentGroups = true;
            }
            if (!filter->IsRaycastLocationValid(screenPoint)) return false;
        }
        if (!continueTraversal) break;
        auto parent = o->Transform().Parent();
        o = parent ? &parent->GameObject() : nullptr;
    }
    return true;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    // The flag is set even while inactive, but a rebuild is requested only when active; OnEnable
    // marks everything again.
    _dirty |= kLayoutDirty;
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}

void Graphic::SetVerticesDirty() {
    _dirty |= kVerticesDirty;
}
void Graphic::SetMaterialDirty() {
    _dirty |= kMaterialDirty;
}

void Graphic::Awake() {
    if (!dynamic_cast<Engine::RectTransform*>(&Transform()))
        GameObject().AddComponent<Engine::RectTransform>();
}

void Graphic::OnEnable() {
    *_rect = &RectTransform();
    Register();
    SetAllDirty();
}

void Graphic::OnDisable() {
    Unregister();
    *_rect = nullptr;
    // Calls the rebuilder directly, because SetLayoutDirty does nothing there for an inactive
    // graphic.
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}

void Graphic::OnTransformParentChanged() {
    Register();
    SetAllDirty();
}

void Graphic::OnRectTransformDimensionsChange() {
    SetVerticesDirty();
}

void Graphic::OnCanvasHierarchyChanged() {
    Register();
}

// An inactive graphic finds no canvas and so ends up unregistered.
void Graphic::Register() {
    UI::Canvas* found = nullptr;
    if (IsActive()) {
        for (const Engine::GameObject* o = &GameObject(); o && !found;) {
            for (const auto& c : o->Components()) {
                auto* canvas = dynamic_cast<UI::Canvas*>(c.get());
                if (canvas && canvas->IsActiveAndEnabled()) {
                    found = canvas;
                    break;
                }
            }
            auto parent = o->Transform().Parent();
            o = parent ? &parent->GameObject() : nullptr;
        }
    }
    // Keeps the graphic's place in the canvas list when nothing has changed.
    if (found == *_canvas) return;
    // Must run before the new canvas is stored, since it uses the old pointer to leave the old
    // list.
    Unregister();
    *_canvas = found;
    if (found) found->AddGraphic(*this);
}

void Graphic::Unregister() {
    if (*_canvas) (*_canvas)->RemoveGraphic(*this);
    *_canvas = nullptr;
}

}  // namespace Engine::UI
