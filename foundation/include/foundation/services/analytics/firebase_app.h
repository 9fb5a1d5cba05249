#pragma once
// What the start-up needs of the app-analytics and crash-reporting SDK: its check of the
// platform services it depends on, and its default app instance.
#include <string_view>

#include "async/task.h"

namespace Zorbin::Analytics::FirebaseModule {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

constexpr std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

class IFirebaseApp {
  public:
    virtual ~IFirebaseApp() = default;

    // Checks, and where it can fixes, the SDK's dependencies.
    virtual Async::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual void CreateDefaultInstance() = 0;
};

}  // namespace Zorbin::Analytics::FirebaseModule
