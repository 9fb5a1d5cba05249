#pragma once
// Base of what a canvas draws: a colour, a material and a rect. A graphic belongs to the nearest
// enabled canvas above it while it is enabled; only then can raycasts hit it. The renderer reads
// the graphics as data (nothing is drawn here).
#include <cstdint>
#include <memory>

#include "engine/math/color.h"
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
    void SetRaycastPadding(Vector4 padding) { _raycastPadding = padding; }

    // The canvas it belongs to (absent while disabled or outside a canvas).
    UI::Canvas* Canvas() const { return *_canvas; }

    // The colour the renderer multiplies in on top of Color (selectable tints, toggle fades).
    // Cross fades take effect at once; their durations are for the renderer.
    Engine::Color CanvasRendererColor() const { return _rendererColor; }
    void CrossFadeColor(Engine::Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Whether the point (screen pixels) lies in the rect, padding applied.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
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
    void Register();
    void Unregister();

    Engine::Color _color = Engine::Color::White();
    std::shared_ptr<Engine::Material> _material;
    bool _raycastTarget = true;
    Vector4 _raycastPadding;
    Engine::Color _rendererColor = Engine::Color::White();
    std::uint8_t _dirty = kLayoutDirty | kVerticesDirty | kMaterialDirty;

    Transient<UI::Canvas*> _canvas;
    // Cached while enabled: raycasts run over many graphics.
    Transient<Engine::RectTransform*> _rect;
};

}  // namespace Engine::UI
