// Stands in for the per-order looks until orders, tasks and rewards are built.
#pragma once
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"
#include "orders/i_apply_customization_changes_order_service.h"

namespace Game::Services::Orders {

// Keeps no looks.
class InterimApplyCustomizationChangesOrderService final : public IApplyCustomizationChangesOrderService {
  public:
    using Interfaces = Di::Interfaces<IApplyCustomizationChangesOrderService>;
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
};

class ApplyCustomizationChangesOrderServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesTo<InterimApplyCustomizationChangesOrderService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::Orders
