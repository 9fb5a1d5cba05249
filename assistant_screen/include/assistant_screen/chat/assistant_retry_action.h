#pragma once
// The chat screen's one retry slot: the flow that shows an error stores what the error panel's
// retry button runs; each store replaces the one before, and retry may run it again and again.
#include <functional>
#include <utility>

#include "di/container.h"
#include "di/installer.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantRetryAction {
  public:
    void SetAction(std::function<void()> action) { _action = std::move(action); }
    // Runs the stored action, if any. A copy runs, so the action may store its successor.
    void Call() const {
        if (auto action = _action) action();
    }
    bool HasAction() const { return static_cast<bool>(_action); }

  private:
    std::function<void()> _action;
};

class AssistantRetryActionInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantRetryAction>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
