#pragma once
// Base of what a canvas draws: a colour, a material and a rect. A graphic belongs to the nearest
// enabled canvas above it while it is enabled; only then can raycasts hit it. The renderer reads
// the graphics as data (nothing is drawn here).
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"
#include "engine/objects/ref.h"
#include "engine/ui/render_assets.h"
#include "engine/ui/transient.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class Canvas;

class Graphic : public UIBehaviour {
  public:
    enum DirtyFlags : std::uint8_t { kLayoutDirty = 1, kVerticesDirty = 2, kMaterialDirty = 4 };

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color);
    std::shared_ptr<Engine::Material> Material() const { return _material; }
    void SetMaterial(std::shared_ptr<Engine::Material> material);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Insets of the hit area from the rect: left, bottom, right, top (negative grows it).
    Vector4 RaycastPadding() const { return _raycastPadding; }
    void SetRaycastPadding(Vector4 padding) {
        _raycastPadding = padding;
        _hitCache->valid = false;
    }

    // The canvas it belongs to (absent while disabled or outside a canvas).
    UI::Canvas* Canvas() const { return *_canvas; }

    // The colour the renderer multiplies in on top of Color (selectable tints, toggle fades).
    // Cross fades take effect at once; their durations are for the renderer.
    Engine::Color CanvasRendererColor() const { return _rendererColor; }
    void CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Whether the point (screen pixels) lies in the rect, padding applied.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // Hints the processor to load what ContainsScreenPoint reads: the graphic's own fields, and
    // (once those are loaded) its rect's.
    void PrefetchOwnHitData() const {
        __builtin_prefetch(&_raycastTarget);
        __builtin_prefetch(&*_hitCache);
    }
    void PrefetchRectHitData() const {
        if (const Engine::RectTransform* rect = *_rect) __builtin_prefetch(&rect->Rect());
    }
    // Whether the filters on this object and above it (canvas groups, masks) let a raycast at
    // the point hit this graphic.
    virtual bool Raycast(Vector2 screenPoint) const;

    void SetAllDirty();
    void SetLayoutDirty();
    void SetVerticesDirty();
    void SetMaterialDirty();
    // What changed since the renderer last cleared the flags.
    std::uint8_t Dirty() const { return _dirty; }
    void ClearDirty() { _dirty = 0; }

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnRectTransformDimensionsChange() override;
    void OnCanvasHierarchyChanged() override;

  private:
    friend class Canvas;
    bool ContainsScreenPointSlow(const Engine::RectTransform& rect, Vector2 screenPoint) const;
    void Register();
    void Unregister();

    // Read by every raycast, kept together.
    bool _raycastTarget = true;
    Transient<Engine::RectTransform*> _rect;  // cached while enabled
    // The screen-to-local mapping of an axis-aligned rect, valid while the world matrix and rect
    // it was made from are unchanged; bounds are the rect less the raycast padding.
    struct HitCache {
        float key[6] = {};
        Engine::Rect rect;
        float invX = 0, invY = 0, tx = 0, ty = 0;
        float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        bool valid = false;
        bool axisAligned = false;
    };
    mutable Transient<HitCache> _hitCache;
    Vector4 _raycastPadding;

    Engine::Color _color = Engine::Color::White();
    std::shared_ptr<Engine::Material> _material;
    Engine::Color _rendererColor = Engine::Color::White();
    std::uint8_t _dirty = kLayoutDirty | kVerticesDirty | kMaterialDirty;
    Transient<UI::Canvas*> _canvas;
};

// Raycasts test every graphic of a canvas; most rects are not rotated, and for those the test is a
// scale and an offset per axis, kept while the world matrix and rect stay the same.
inline bool Graphic::ContainsScreenPoint(Vector2 screenPoint) const {
    const Engine::RectTransform& rect = *_rect ? **_rect : RectTransform();
    static_assert(sizeof(Matrix4x4) == 16 * sizeof(float) && std::is_trivially_copyable_v<Matrix4x4>);
    float m[16];  // column by column
    std::memcpy(m, &rect.LocalToWorldMatrix(), sizeof m);
    const Engine::Rect& r = rect.Rect();
    const HitCache& c = *_hitCache;
    if (!c.valid || m[0] != c.key[0] || m[1] != c.key[1] || m[4] != c.key[2] || m[5] != c.key[3] ||
        m[12] != c.key[4] || m[13] != c.key[5] || r.x != c.rect.x || r.y != c.rect.y ||
        r.width != c.rect.width || r.height != c.rect.height || !c.axisAligned)
        return ContainsScreenPointSlow(rect, screenPoint);
    const float x = (screenPoint.x - c.tx) * c.invX, y = (screenPoint.y - c.ty) * c.invY;
    return x >= c.xMin && x < c.xMax && y >= c.yMin && y < c.yMax;
}

}  // namespace Engine::UI
