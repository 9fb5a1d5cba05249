/*
 * Keeps one process-wide list of overlay draws that Set replaces whole, Clear empties and Draws
 * exposes by reference, so later calls change what a caller sees.
 */
#include "engine/rendering/screen_overlay.h"

#include <utility>

namespace Engine {
namespace {
std::vector<OverlayDraw>& Current() {
    static std::vector<OverlayDraw> draws;
    return draws;
}
}  // namespace

void ScreenOverlay::Set(std::vector<OverlayDraw> draws) {
    Current() = std::move(draws);
}

void ScreenOverlay::Clear() {
    Current().clear();
}

const std::vector<OverlayDraw>& ScreenOverlay::Draws() {
    return Current();
}

}  // namespace Engine
