#pragma once
// Fits its rect to the device's safe area (clear of notches and system bars) by setting its
// anchors within the canvas, each frame the safe area changes. A side can keep only part of its
// inset (a multiplier) or none (ignored).
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/canvas.h"

namespace UI::Widgets {

class SafeAreaView : public Engine::Cloneable<SafeAreaView> {
  public:
    enum class Side { Top = 0, Left = 1, Right = 2, Bottom = 3 };
    struct SideSizeMultiplier {
        Side side = Side::Top;
        float multiplier = 1;
    };

    // A later multiplier for the same side wins; an ignored side keeps no inset whatever its
    // multiplier.
    explicit SafeAreaView(std::vector<Side> ignoredSides = {},
                          std::vector<SideSizeMultiplier> sideSizeMultipliers = {})
        : _ignoredSides(std::move(ignoredSides)), _sideSizeMultipliers(std::move(sideSizeMultipliers)) {}
    SafeAreaView(const SafeAreaView& other)
        : Cloneable(other),
          _ignoredSides(other._ignoredSides),
          _sideSizeMultipliers(other._sideSizeMultipliers) {}

    // Sets the anchors from the screen's safe area unless it and the canvas's size are the ones
    // applied last.
    void ApplySafeArea();

  protected:
    void Awake() override;
    void Start() override { ApplySafeArea(); }
    void Update() override { ApplySafeArea(); }

  private:
    std::vector<Side> _ignoredSides;
    std::vector<SideSizeMultiplier> _sideSizeMultipliers;
    Engine::Ref<Engine::UI::Canvas> _canvas;
    Engine::Ref<Engine::RectTransform> _targetArea;
    Engine::Rect _lastSafeArea;
    Engine::Rect _lastCanvas;
    // Inset multipliers: (left, bottom) and (right, top).
    Engine::Vector2 _minScaler;
    Engine::Vector2 _maxScaler;
};

}  // namespace UI::Widgets
