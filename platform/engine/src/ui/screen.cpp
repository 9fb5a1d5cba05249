/*
 * Holds the screen's dpi and optional safe area, and passes size reads and writes on to
 * DisplaySize. The setters check their input before storing it, and the safe area is clipped to
 * the screen both when it is set and when the size changes.
 */
#include "engine/ui/screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/exceptions.h"
#include "engine/rendering/display_size.h"

namespace Engine::Screen {

namespace {
// The size itself is the renderer's display size, so that cameras and canvases agree.
struct State {
    float dpi = kDefaultDpi;
    std::optional<Rect> safeArea;
};
State g_screen;

// Gives the zero rect as soon as one axis has nothing left, so callers can test the width alone.
Rect Clip(Rect area) {
    float xmin = std::max(0.0f, area.XMin()), ymin = std::max(0.0f, area.YMin());
    float xmax = std::min(static_cast<float>(Width()), area.XMax());
    float ymax = std::min(static_cast<float>(Height()), area.YMax());
    if (xmax <= xmin || ymax <= ymin) return Rect::Zero();
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}
}  // namespace

int Width() {
    return DisplaySize::Width();
}
int Height() {
    return DisplaySize::Height();
}
float Dpi() {
    return g_screen.dpi;
}

Rect SafeArea() {
    if (g_screen.safeArea) return *g_screen.safeArea;
    return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
}

void SetSize(int width, int height) {
    if (width < 1 || height < 1)
        throw System::ArgumentOutOfRangeException("Screen size must be at least 1 x 1, got " +
                                                  std::to_string(width) + " x " + std::to_string(height));
    DisplaySize::Set(width, height);
    // Runs after the new size is stored, because Clip reads it. The area can only shrink here:
    // 1920 wide cut to 1280 stays 1280 when the screen grows again. If nothing is left, SafeArea
    // falls back to the full screen.
    if (g_screen.safeArea) {
        Rect clipped = Clip(*g_screen.safeArea);
        if (clipped.width > 0)
            g_screen.safeArea = clipped;
        else
            g_screen.safeArea.reset();
    }
}

void SetDpi(float dpi) {
    // Written as a negation so that NaN is refused too.
    if (!(dpi > 0))
        throw System::ArgumentOutOfRangeException("Screen dpi must be positive, got " + std::to_string(dpi));
    g_screen.dpi = dpi;
}

void SetSafeArea(Rect area) {
    Rect clipped = Clip(area);
    if (clipped.width <= 0)
        throw System::ArgumentException("Safe area " + area.ToString() + " lies off the screen");
    g_screen.safeArea = clipped;
}

void ClearSafeArea() {
    g_screen.safeArea.reset();
}

void Reset() {
    g_screen = State{};
    DisplaySize::Reset();
}

}  // namespace Engine::Screen
