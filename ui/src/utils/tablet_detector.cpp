/*
 * Tells tablets by screen height over width alone; a ratio equal to the threshold is not a tablet.
 */
#include "ui/utils/tablet_detector.h"

#include "engine/ui/screen.h"

namespace Utils {

bool TabletDetector::IsTablet() {
    const float ratio =
        static_cast<float>(Engine::Screen::Height()) / static_cast<float>(Engine::Screen::Width());
    return ratio < TABLET_ASPECT_RATIO_THRESHOLD;
}

}  // namespace Utils
