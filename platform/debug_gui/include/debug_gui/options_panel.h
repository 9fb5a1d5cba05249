#pragma once
// The in-app options panel for testers: once started, a small "Debug" button in the top-right
// corner shows it; it lists the options pages added to it (texts, switches and actions, by
// category) and hides again with its "Close" button. An action that asks for a confirmation runs
// only after "Yes"; "No" drops it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debug_gui/immediate_gui.h"
#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace DebugGui {

struct Option {
    enum class Kind { Text, Boolean, Action };
    Kind kind = Kind::Action;
    std::string category;
    std::string name;
    std::function<std::string()> getText;
    std::function<void(std::string)> setText;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<void()> invoke;
    // Asked before an action runs; empty: it runs at once.
    std::string confirmation;
};

class OptionsPanel final : public IGuiDrawer {
  public:
    OptionsPanel() = default;
    ~OptionsPanel() override;
    OptionsPanel(const OptionsPanel&) = delete;
    OptionsPanel& operator=(const OptionsPanel&) = delete;

    // Puts the open button on the screen; Stop takes the panel away (hiding it first).
    void Start();
    void Stop();
    bool IsStarted() const noexcept { return _started; }

    void AddOptions(std::vector<Option> options);
    const std::vector<Option>& Options() const noexcept { return _options; }

    bool IsVisible() const noexcept { return _visible; }
    void SetVisible(bool visible);
    // Called with the new visibility whenever it changes.
    void AddVisibilityListener(Engine::Delegate<void(bool)> listener) {
        _visibilityChanged.Add(std::move(listener));
    }
    void RemoveVisibilityListener(const Engine::Delegate<void(bool)>& listener) {
        _visibilityChanged.Remove(listener);
    }

    // What a tap on the action does: runs it, or asks its confirmation first. Throws
    // System::ArgumentException for a name that is no action.
    void Activate(std::string_view actionName);
    // The question waiting for an answer, if any.
    std::optional<std::string> PendingConfirmation() const;
    void Answer(bool confirmed);

    void OnGUI() override;

  private:
    void DrawOption(Option& option);

    std::vector<Option> _options;
    Engine::ListenerList<void(bool)> _visibilityChanged;
    // The action waiting for its confirmation.
    std::optional<std::size_t> _pending;
    bool _started = false;
    bool _visible = false;
};

}  // namespace DebugGui
