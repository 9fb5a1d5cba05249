/*
 * On tablets, makes the canvas scaler match the screen's height alone; phones and objects without
 * a scaler stay as set.
 */
#include "ui/widgets/tablet_canvas_scaler_adjuster.h"

#include "engine/ui/canvas_scaler.h"
#include "ui/utils/tablet_detector.h"

namespace UI::Widgets {

void TabletCanvasScalerAdjuster::Awake() {
    auto scaler = GetComponent<Engine::UI::CanvasScaler>();
    if (scaler && Utils::TabletDetector::IsTablet()) scaler->SetMatchWidthOrHeight(1);
}

}  // namespace UI::Widgets
