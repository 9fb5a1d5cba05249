/*
 * Turns Rect and Bounds into readable text; each stream operator forwards to the matching
 * ToString.
 */
#include "engine/math/rect.h"

#include <cstdio>
#include <ostream>

#include "engine/math/bounds.h"

namespace Engine {

std::string Rect::ToString() const {
    char buffer[128];
    // snprintf cuts the text at 127 characters, so huge coordinates lose the tail instead of
    // overrunning the buffer.
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(width), static_cast<double>(height));
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.ToString();
}

std::string Bounds::ToString() const {
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << b.ToString();
}

}  // namespace Engine
