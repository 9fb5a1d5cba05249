/*
 * Holds the process-wide display size that cameras without a target texture measure themselves by.
 */
#include "engine/rendering/display_size.h"

#include <string>

#include "engine/exceptions.h"

namespace Engine::DisplaySize {

namespace {
int g_width = kDefaultWidth;
int g_height = kDefaultHeight;
}  // namespace

int Width() {
    return g_width;
}
int Height() {
    return g_height;
}

void Set(int width, int height) {
    // Checked before either value is written, so a rejected size leaves the old one whole; 1 x 1
    // is the smallest accepted.
    if (width < 1 || height < 1)
        throw System::ArgumentOutOfRangeException("Display size " + std::to_string(width) + " x " +
                                                  std::to_string(height) + " is below 1 pixel");
    g_width = width;
    g_height = height;
}

void Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
}

}  // namespace Engine::DisplaySize
