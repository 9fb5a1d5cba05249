#pragma once
#include <memory>

#include "ui/navigation/base_screen.h"

namespace Zorbin::Navigation {

class QueueNavigator;

// A screen held by a QueueNavigator; it keeps no container of its own.
class QueueScreen : public BaseScreen {
  public:
    // The navigator that holds the screen, set when it is enqueued; null once that navigator is
    // gone. A screen that closes itself uses Navigator()->Dequeue(self), see queue_navigator.h.
    std::shared_ptr<QueueNavigator> Navigator() const { return _navigator.lock(); }
    void SetNavigator(const std::shared_ptr<QueueNavigator>& navigator) { _navigator = navigator; }

  private:
    std::weak_ptr<QueueNavigator> _navigator;
};

}  // namespace Zorbin::Navigation
