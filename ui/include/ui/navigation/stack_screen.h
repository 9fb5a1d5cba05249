#pragma once
#include <memory>

#include "di/container.h"
#include "ui/navigation/base_screen.h"

namespace Zorbin::Navigation {

class StackNavigator;

// A screen held by a StackNavigator.
class StackScreen : public BaseScreen {
  public:
    // The navigator that holds the screen, set before its first lifecycle step; null once that
    // navigator is gone.
    std::shared_ptr<StackNavigator> Navigator() const { return _navigator.lock(); }
    void SetNavigator(const std::shared_ptr<StackNavigator>& navigator) { _navigator = navigator; }

  private:
    friend class StackNavigator;

    // The child container this instance was created in for its current stay on a stack; a
    // screen pushed on top of it gets a child container of this one.
    std::shared_ptr<Di::Container> context;
    std::weak_ptr<StackNavigator> _navigator;
};

}  // namespace Zorbin::Navigation
