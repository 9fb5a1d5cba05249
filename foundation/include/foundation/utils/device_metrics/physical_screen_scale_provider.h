#pragma once
#include "foundation/utils/android_metrics_provider.h"

namespace Utils::DeviceMetrics {

// The scale factor of the physical screen: the display's scaled density, read once.
class PhysicalScreenScaleProvider {
  public:
    static float GetPhysicalScreenScaleFactor() { return AndroidMetricsProvider::ScaledDensity(); }
};

}  // namespace Utils::DeviceMetrics
