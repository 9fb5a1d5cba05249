#pragma once
// The root of a UI tree. A root canvas in a screen-space mode drives its RectTransform to cover
// the screen: its rect is the screen size divided by the scale factor, scaled back up by it, so
// that world units below it are screen pixels (origin bottom-left). Canvases below another one
// are nested: they take the root's scale factor and draw in hierarchy order with it, unless they
// override the sorting with their own order.
//
// For pointer events the camera mode places the canvas like the overlay mode (its world camera and
// plane distance are kept for the renderer); a world-space canvas is not driven and its world x
// and y are taken as screen pixels.
#include <span>
#include <vector>

#include "engine/math/rect.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"
#include "engine/ui/transient.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Cloneable<Canvas, UIBehaviour> {
  public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    UI::RenderMode RenderMode() const;
    void SetRenderMode(UI::RenderMode mode);
    // The root's; setting it on a nested canvas changes nothing. Throws
    // System::ArgumentOutOfRangeException unless positive.
    float ScaleFactor() const;
    void SetScaleFactor(float scale);
    float ReferencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    // The order among canvases: higher draws on top. A nested canvas without OverrideSorting
    // reports the order it draws with (its sorting root's).
    int SortingOrder() const;
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool override);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }
    // The camera of the camera and world-space modes.
    Ref<Camera> WorldCamera() const { return _worldCamera; }
    void SetWorldCamera(Ref<Camera> camera) { _worldCamera = std::move(camera); }

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // The canvas whose sorting order this one draws with: itself when root or overriding.
    Canvas& SortingRoot();
    // Screen pixels covered by the root canvas.
    Engine::Rect PixelRect() const;

    // The enabled graphics that belong to this canvas (it is the nearest enabled canvas above
    // them), in the order they were enabled.
    std::span<Graphic* const> Graphics() const { return *_graphics; }
    // Enabled canvases in the order they were enabled.
    static std::span<Canvas* const> AllCanvases();

    // Brings every canvas up to date now: root rects (screen size, scale factor), then pending
    // layout rebuilds. The event system also does this once a frame after the late update.
    static void ForceUpdateCanvases();

    void RemapReferences(const CloneMap& map) override;

    // Makes the root rect follow the screen size and scale factor (roots in screen-space modes).
    void UpdateRootRect();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    friend class Graphic;
    void AddGraphic(Graphic& graphic);
    void RemoveGraphic(Graphic& graphic);
    Canvas* ParentCanvas() const;

    UI::RenderMode _renderMode = UI::RenderMode::ScreenSpaceOverlay;
    float _scaleFactor = 1;
    float _referencePixelsPerUnit = 100;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _planeDistance = 100;
    Ref<Camera> _worldCamera;

    Transient<std::vector<Graphic*>> _graphics;
    Transient<Vector3> _appliedRoot;  // screen width, height and scale last applied
};

}  // namespace Engine::UI
