#include "ui/widgets/safe_area_view.h"

#include <array>

#include "engine/ui/screen.h"

namespace UI::Widgets {

void SafeAreaView::Awake() {
    _canvas = GetComponentInParent<Engine::UI::Canvas>();
    _targetArea = GetComponent<Engine::RectTransform>();
    if (!_targetArea)
        throw System::InvalidOperationException("SafeAreaView on '" + Name() + "' needs a RectTransform");
    std::array<float, 4> multipliers{1, 1, 1, 1};
    for (const auto& entry : _sideSizeMultipliers)
        multipliers[static_cast<int>(entry.side)] = entry.multiplier;
    for (Side side : _ignoredSides) multipliers[static_cast<int>(side)] = 0;
    _minScaler = {multipliers[static_cast<int>(Side::Left)], multipliers[static_cast<int>(Side::Bottom)]};
    _maxScaler = {multipliers[static_cast<int>(Side::Right)], multipliers[static_cast<int>(Side::Top)]};
}

void SafeAreaView::ApplySafeArea() {
    const Engine::Rect area = Engine::Screen::SafeArea();
    const Engine::Rect canvas = _canvas->PixelRect();
    // The insets are shares of the canvas: a resized window moves them even where the safe area
    // stays.
    if (area == _lastSafeArea && canvas == _lastCanvas) return;
    const float width = canvas.width, height = canvas.height;
    // Each side keeps its multiplier's share of its inset: 1 the safe edge, 0 the canvas edge.
    _targetArea->SetAnchorMin({_minScaler.x * area.x / width, _minScaler.y * area.y / height});
    _targetArea->SetAnchorMax({1 - _maxScaler.x * (width - area.XMax()) / width,
                               1 - _maxScaler.y * (height - area.YMax()) / height});
    _lastSafeArea = area;
    _lastCanvas = canvas;
}

}  // namespace UI::Widgets
