/*
 * Binds the analytics service as a single shared instance, resolved by its own type or its
 * interfaces.
 */
#include "foundation/services/analytics/analytics_service_installer.h"

#include "foundation/services/analytics/analytics_service.h"

namespace Services::Analytics {

void AnalyticsServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<AnalyticsService>().AsSingle();
}

}  // namespace Services::Analytics
