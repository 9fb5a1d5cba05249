/*
 * Keeps a rectangle's width between limits chosen for tablet or phone, leaving its height alone.
 */
#include "assistant_screen/chat/tablet_width_clamper.h"

#include "ui/utils/tablet_detector.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

float TabletWidthClamper::Width() const {
    const bool tablet = Utils::TabletDetector::IsTablet();
    const float w = rectTransform->Width();
    float min = tablet ? tabletMinWidth : phoneMinWidth;
    float max = tablet ? tabletMaxWidth : phoneMaxWidth;
    // A negative limit means no limit: with a width of 700 and a minimum of -1, the minimum
    // becomes 700 and changes nothing.
    if (min < 0) min = w;
    if (max < 0) max = w;
    if (w < min) return min;
    if (w > max) return max;
    return w;
}

void TabletWidthClamper::Update() {
    if (!rectTransform.IsAlive()) return;
    rectTransform->SetSizeDelta({Width(), rectTransform->SizeDelta().y});
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
