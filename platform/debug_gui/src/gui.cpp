/*
 * Draws Dear ImGui widgets at fixed screen rectangles. Each control first checks that OnGUI is
 * running, then moves the ImGui cursor to its rectangle and submits a widget whose ID comes from
 * its text and position. ImGui tracks the press by that ID between frames, while the caller keeps
 * a toggle's value.
 */
#include "debug_gui/gui.h"

#include <imgui.h>

#include <string>

#include "engine/exceptions.h"
#include "imgui_frame.h"

namespace DebugGui::Gui {
namespace {

void RequireFrame() {
    if (!Detail::InFrame())
        throw System::InvalidOperationException("Debug GUI controls can only be drawn from OnGUI");
}

// Controls of the same text are told apart by where they are.
std::string Label(std::string_view text, Rect rect) {
    // ImGui hashes the whole string but shows only what precedes the "##": "Press" at (10, 170)
    // becomes "Press##10,170".
    return std::string(text) + "##" + std::to_string(static_cast<int>(rect.x)) + "," +
           std::to_string(static_cast<int>(rect.y));
}

class FontScope {
  public:
    explicit FontScope(int fontSize) : _scaled(fontSize > 0) {
        // A size of 24 over a 16 pixel font gives a scale of 1.5; the destructor puts 1 back for
        // the controls that follow.
        if (_scaled) ImGui::SetWindowFontScale(static_cast<float>(fontSize) / ImGui::GetFontSize());
    }
    ~FontScope() {
        if (_scaled) ImGui::SetWindowFontScale(1);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

  private:
    bool _scaled;
};

void Place(Rect rect) {
    ImGui::SetCursorScreenPos({rect.x, rect.y});
}

}  // namespace

bool Button(Rect rect, std::string_view text, Style style) {
    RequireFrame();
    Place(rect);
    if (style.invisible)
        return ImGui::InvisibleButton(Label("hidden", rect).c_str(), {rect.width, rect.height});
    FontScope font(style.fontSize);
    return ImGui::Button(Label(text, rect).c_str(), {rect.width, rect.height});
}

void TextArea(Rect rect, std::string_view text) {
    RequireFrame();
    Place(rect);
    ImGui::BeginChild(Label("area", rect).c_str(), {rect.width, rect.height}, true,
                      ImGuiWindowFlags_NoScrollbar);
    // The precision bounds the read, since a string_view need not end in a zero.
    ImGui::TextWrapped("%.*s", static_cast<int>(text.size()), text.data());
    ImGui::EndChild();
}

bool Toggle(Rect rect, bool value, std::string_view text, Style style) {
    RequireFrame();
    Place(rect);
    FontScope font(style.fontSize);
    if (value) {
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 64, 64, 255));
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    }
    const bool pressed = ImGui::Button(Label(text, rect).c_str(), {rect.width, rect.height});
    // Tests the value passed in, as the pushes did, so pushes and pops balance.
    if (value) ImGui::PopStyleColor(2);
    return pressed ? !value : value;
}

}  // namespace DebugGui::Gui
