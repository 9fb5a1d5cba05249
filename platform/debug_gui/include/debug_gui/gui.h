#pragma once
// Controls for a drawer's OnGUI, placed by rectangles in GUI pixels from the top-left corner of
// the screen. Outside OnGUI they throw System::InvalidOperationException.
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace DebugGui::Gui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Style {
    // Pixels; 0 keeps the GUI's own size.
    int fontSize = 0;
    // No frame and no text: a hidden hot spot.
    bool invisible = false;
};

// True in the frame the button is released over.
bool Button(Rect rect, std::string_view text, Style style = {});
// A framed, read-only text.
void TextArea(Rect rect, std::string_view text);
// A button that stays pressed; its text turns red while it is on. The new state.
bool Toggle(Rect rect, bool value, std::string_view text, Style style = {});
}  // namespace DebugGui::Gui
