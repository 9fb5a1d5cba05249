#pragma once
// The saved looks the child builds while fulfilling orders, one per order.
#include "async/task.h"

namespace Game::Services::Orders {

class IApplyCustomizationChangesOrderService {
  public:
    virtual ~IApplyCustomizationChangesOrderService() = default;

    // Opens the saved per-order looks; the task is already complete when returned.
    virtual Async::Task<> Bootstrap() = 0;
};

}  // namespace Game::Services::Orders
