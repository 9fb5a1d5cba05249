/*
 * Works out the scale factor and reference pixels per unit of a root canvas from a fixed value,
 * the screen size or the screen's DPI. Handle does this on enable, on every Update and after each
 * setter while active, so a changed screen is picked up without an event. It leaves missing,
 * disabled and nested canvases alone. Disabling the scaler puts a root canvas back to scale 1 and
 * 100 pixels per unit.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>
#include <string>

#include "engine/exceptions.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"

namespace Engine::UI {

namespace {
float UnitsPerInch(CanvasScaler::Unit unit) {
    switch (unit) {
        case CanvasScaler::Unit::Centimeters:
            return 2.54f;
        case CanvasScaler::Unit::Millimeters:
            return 25.4f;
        case CanvasScaler::Unit::Inches:
            return 1;
        case CanvasScaler::Unit::Points:
            return 72;
        case CanvasScaler::Unit::Picas:
            return 6;
    }
    return 1;
}
}  // namespace

// Every mode works on the width ratio and the height ratio. For a 1920x1080 screen and an 800x600
// reference these are 2.4 and 1.8, and the canvas size is the screen size divided by the result.
float CanvasScaler::ComputeScaleFactor(Vector2 screenSize, Vector2 reference, ScreenMatchMode mode,
                                       float match) {
    switch (mode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend on a log scale, so that a screen twice as wide and half as high gives 1 at 0.5.
            const float logWidth = std::log2(screenSize.x / reference.x);
            const float logHeight = std::log2(screenSize.y / reference.y);
            // Match 0 follows the width and 1 the height. Ratios 2.4 and 1.8 at 0.5 give their
            // geometric mean, about 2.08.
            return std::exp2(Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(match)));
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the canvas at least as large as the reference on both axes:
            // 1.8 gives about 1067x600.
            return Mathf::Min(screenSize.x / reference.x, screenSize.y / reference.y);
        case ScreenMatchMode::Shrink:
            // The larger ratio keeps the canvas within the reference on both axes: 2.4 gives
            // 800x450.
            return Mathf::Max(screenSize.x / reference.x, screenSize.y / reference.y);
    }
    return 1;
}

void CanvasScaler::Handle() {
    auto canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) return;
    if (canvas->RenderMode() == RenderMode::WorldSpace) {
        canvas->SetScaleFactor(_dynamicPixelsPerUnit);
        canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit);
        return;
    }
    switch (_scaleMode) {
        case ScaleMode::ConstantPixelSize:
            canvas->SetScaleFactor(_scaleFactor);
            canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit);
            break;
        case ScaleMode::ScaleWithScreenSize: {
            const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
            canvas->SetScaleFactor(ComputeScaleFactor(screen, _referenceResolution, _matchMode, _match));
            canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit);
            break;
        }
        case ScaleMode::ConstantPhysicalSize: {
            // A DPI of zero or less counts as unknown and is replaced by the fallback.
            const float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : _fallbackScreenDpi;
            const float target = UnitsPerInch(_physicalUnit);
            canvas->SetScaleFactor(dpi / target);
            // Adjusts the reference to the chosen unit: 100 pixels per unit in points with a
            // sprite DPI of 96 become 100 * 72 / 96 = 75.
            canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit * target / _defaultSpriteDpi);
            break;
        }
    }
}

// While inactive, a setter only stores its value; OnEnable applies it later.
void CanvasScaler::Changed() {
    if (IsActive()) Handle();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    _scaleMode = mode;
    Changed();
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0))
        throw System::ArgumentOutOfRangeException("Scale factor must be positive, got " +
                                                  std::to_string(factor));
    _scaleFactor = factor;
    Changed();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    // Both components are divisors in ComputeScaleFactor. The negated test also rejects NaN.
    if (!(resolution.x > 0 && resolution.y > 0))
        throw System::ArgumentOutOfRangeException("Reference resolution must be positive, got " +
                                                  resolution.ToString());
    _referenceResolution = resolution;
    Changed();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    _matchMode = mode;
    Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = Mathf::Clamp01(match);
    Changed();
}

void CanvasScaler::SetPhysicalUnit(Unit unit) {
    _physicalUnit = unit;
    Changed();
}

void CanvasScaler::SetFallbackScreenDPI(float dpi) {
    _fallbackScreenDpi = dpi;
    Changed();
}

void CanvasScaler::SetDefaultSpriteDPI(float dpi) {
    // Kept at 1 or more because Handle divides by it.
    _defaultSpriteDpi = Mathf::Max(1.0f, dpi);
    Changed();
}

void CanvasScaler::SetReferencePixelsPerUnit(float pixelsPerUnit) {
    _referencePixelsPerUnit = pixelsPerUnit;
    Changed();
}

void CanvasScaler::SetDynamicPixelsPerUnit(float pixelsPerUnit) {
    _dynamicPixelsPerUnit = pixelsPerUnit;
    Changed();
}

void CanvasScaler::OnEnable() {
    Handle();
}

void CanvasScaler::OnDisable() {
    auto canvas = GetComponent<Canvas>();
    // Does not ask for an enabled canvas as Handle does, so the reset also reaches one that is
    // disabled along with the scaler.
    if (!canvas || !canvas->IsRootCanvas()) return;
    canvas->SetScaleFactor(1);
    canvas->SetReferencePixelsPerUnit(100);
}

// Polling each frame stays cheap, since the canvas rewrites its rect only when screen size or
// scale differ.
void CanvasScaler::Update() {
    Handle();
}

}  // namespace Engine::UI
