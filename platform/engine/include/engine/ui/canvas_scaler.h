#pragma once
// Sets the scale factor of the root canvas on its object from the screen: a constant factor, a
// factor that scales a reference resolution to the screen (matching its width, its height or a
// blend of both on a log scale; or expanding or shrinking to fit), or a constant physical size
// from the screen's density. Runs when enabled, when a setting changes and every frame.
#include "engine/math/vector2.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class CanvasScaler final : public Cloneable<CanvasScaler, UIBehaviour> {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    enum class Unit { Centimeters, Millimeters, Inches, Points, Picas };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    // The factor of ConstantPixelSize.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    // Throws System::ArgumentOutOfRangeException unless both sides are positive.
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode GetScreenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height (clamped to 0..1).
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    Unit PhysicalUnit() const { return _physicalUnit; }
    void SetPhysicalUnit(Unit unit);
    float FallbackScreenDPI() const { return _fallbackScreenDpi; }
    void SetFallbackScreenDPI(float dpi);
    float DefaultSpriteDPI() const { return _defaultSpriteDpi; }
    void SetDefaultSpriteDPI(float dpi);
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float pixelsPerUnit);
    // The factor of a world-space canvas.
    float DynamicPixelsPerUnit() const { return _dynamicPixelsPerUnit; }
    void SetDynamicPixelsPerUnit(float pixelsPerUnit);

    // ScaleWithScreenSize's factor for a screen.
    static float ComputeScaleFactor(Vector2 screenSize, Vector2 referenceResolution, ScreenMatchMode mode,
                                    float matchWidthOrHeight);

    // Applies the settings to the canvas now.
    void Handle();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Changed();

    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1;
    Vector2 _referenceResolution{800, 600};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0;
    Unit _physicalUnit = Unit::Points;
    float _fallbackScreenDpi = 96;
    float _defaultSpriteDpi = 96;
    float _referencePixelsPerUnit = 100;
    float _dynamicPixelsPerUnit = 1;
};

}  // namespace Engine::UI
