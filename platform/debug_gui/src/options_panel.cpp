/*
 * Keeps a list of options and draws it as a panel, or as a small open button while hidden. Start
 * and Stop register the panel with the immediate GUI, whose frame calls OnGUI. A tap on an action
 * goes through Activate, which runs it or stores its index as pending; while an index is pending,
 * OnGUI shows the question instead of the list, and Answer settles it.
 */
#include "debug_gui/options_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "debug_gui/gui.h"
#include "engine/exceptions.h"
#include "engine/ui/screen.h"

namespace DebugGui {

OptionsPanel::~OptionsPanel() {
    ImmediateGui::Remove(*this);
}

void OptionsPanel::Start() {
    _started = true;
    ImmediateGui::Add(*this);
}

void OptionsPanel::Stop() {
    // Hides first, so listeners hear of it while IsStarted is still true.
    SetVisible(false);
    _started = false;
    ImmediateGui::Remove(*this);
}

void OptionsPanel::AddOptions(std::vector<Option> options) {
    for (auto& option : options) _options.push_back(std::move(option));
}

void OptionsPanel::SetVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    // Hiding drops an unanswered question before the listeners run, so reopening shows the list.
    if (!visible) _pending.reset();
    _visibilityChanged.Invoke(visible);
}

void OptionsPanel::Activate(std::string_view actionName) {
    const auto found = std::find_if(_options.begin(), _options.end(), [&](const Option& option) {
        return option.kind == Option::Kind::Action && option.name == actionName;
    });
    if (found == _options.end())
        throw System::ArgumentException("The debug panel has no action \"" + std::string(actionName) + "\"");
    if (!found->confirmation.empty()) {
        // An index stays valid when AddOptions makes the vector reallocate; a pointer would not.
        _pending = static_cast<std::size_t>(found - _options.begin());
        return;
    }
    if (found->invoke) found->invoke();
}

std::optional<std::string> OptionsPanel::PendingConfirmation() const {
    if (!_pending) return std::nullopt;
    return _options[*_pending].confirmation;
}

void OptionsPanel::Answer(bool confirmed) {
    if (!_pending) return;
    const std::size_t index = *_pending;
    // Cleared before the action runs, so a question raised by that action is not wiped out.
    _pending.reset();
    if (confirmed && _options[index].invoke) _options[index].invoke();
}

void OptionsPanel::DrawOption(Option& option) {
    // Text fields all share the label "##value"; the pushed name tells them apart.
    ImGui::PushID(option.name.c_str());
    switch (option.kind) {
        case Option::Kind::Text: {
            char buffer[256] = {};
            // Copies at most 255 bytes, and the zeroed buffer supplies the terminator.
            if (option.getText) option.getText().copy(buffer, sizeof buffer - 1);
            ImGui::TextUnformatted(option.name.c_str());
            ImGui::SetNextItemWidth(-FLT_MIN);
            if (ImGui::InputText("##value", buffer, sizeof buffer) && option.setText) option.setText(buffer);
            break;
        }
        case Option::Kind::Boolean: {
            // Read anew every frame, so the box follows the getter rather than a stored copy.
            bool value = option.getBool && option.getBool();
            if (ImGui::Checkbox(option.name.c_str(), &value) && option.setBool) option.setBool(value);
            break;
        }
        case Option::Kind::Action:
            if (ImGui::Button(option.name.c_str(), {-FLT_MIN, 0})) Activate(option.name);
            break;
    }
    ImGui::PopID();
}

void OptionsPanel::OnGUI() {
    const auto width = static_cast<float>(Engine::Screen::Width());
    if (!_visible) {
        if (Gui::Button({width - 90, 10, 80, 36}, "Debug")) SetVisible(true);
        return;
    }
    // Half the screen, at least 320 pixels, but within 10 pixel margins: a width of 1000 gives
    // 500, 400 gives 320 and 300 gives 280.
    const float panelWidth = std::min(std::max(width * 0.5f, 320.0f), width - 20);
    ImGui::SetNextWindowPos({width - panelWidth - 10, 10});
    // Its height fits what it shows.
    ImGui::SetNextWindowSize({panelWidth, 0});
    ImGui::Begin("Debug options", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    if (_pending) {
        ImGui::TextWrapped("%s", _options[*_pending].confirmation.c_str());
        const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
        if (ImGui::Button("Yes", {half, 0})) Answer(true);
        ImGui::SameLine();
        if (ImGui::Button("No", {half, 0})) Answer(false);
    } else {
        std::string category;
        for (auto& option : _options) {
            // A heading appears whenever the category differs from the previous option's. The list
            // is not sorted, so "Page", "Net", "Page" gives three headings; options of one
            // category should be added together.
            if (option.category != category) {
                category = option.category;
                ImGui::Separator();
                ImGui::TextDisabled("%s", category.c_str());
            }
            DrawOption(option);
        }
    }
    ImGui::Separator();
    if (ImGui::Button("Close", {-FLT_MIN, 0})) SetVisible(false);
    ImGui::End();
}

}  // namespace DebugGui
