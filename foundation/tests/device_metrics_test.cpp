/*
 * Puts lambdas behind the display metrics and the SDK level and checks how often they are asked.
 * The metrics are read at the first access and kept, a failure included, while the SDK level is
 * asked again on each call. Both sources live in static state that the fixture clears after each
 * test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "foundation/utils/android_metrics_provider.h"
#include "foundation/utils/debug_helper.h"
#include "foundation/utils/device_metrics/physical_screen_scale_provider.h"
#include "foundation/utils/face_tracking.h"

using Utils::AndroidMetricsProvider;
using Utils::DisplayMetrics;

namespace {

class DeviceMetrics : public ::testing::Test {
  protected:
    // The lambdas capture locals of the test body by reference, and those are gone by now, so a
    // source left in place would dangle. Clearing also brings back the defaults that the test
    // without a source relies on.
    ~DeviceMetrics() override {
        AndroidMetricsProvider::SetSource(nullptr);
        Utils::FaceTracking::SetSDKLevelSource(nullptr);
    }
};

TEST_F(DeviceMetrics, ReadOnceFromTheSource) {
    int reads = 0;
    AndroidMetricsProvider::SetSource([&reads] {
        ++reads;
        // The fields all differ, so a getter that returns the wrong one is noticed. Density is 2.0
        // and scaled density 2.5, which shows that the physical screen scale follows the scaled
        // one.
        return DisplayMetrics{2.0f, 320, 2400, 1080, 2.5f, 401.5f, 402.5f};
    });
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(AndroidMetricsProvider::ScaledDensity(), 2.5f);
    EXPECT_EQ(AndroidMetricsProvider::Density(), 2.0f);
    EXPECT_EQ(AndroidMetricsProvider::DensityDPI(), 320);
    EXPECT_EQ(AndroidMetricsProvider::HeightPixels(), 2400);
    EXPECT_EQ(AndroidMetricsProvider::WidthPixels(), 1080);
    EXPECT_EQ(AndroidMetricsProvider::XDPI(), 401.5f);
    EXPECT_EQ(AndroidMetricsProvider::YDPI(), 402.5f);
    EXPECT_EQ(Utils::DeviceMetrics::PhysicalScreenScaleProvider::GetPhysicalScreenScaleFactor(), 2.5f);
    EXPECT_EQ(reads, 1);
}

TEST_F(DeviceMetrics, FailedReadFailsEveryAccess) {
    int reads = 0;
    AndroidMetricsProvider::SetSource([&reads]() -> DisplayMetrics {
        ++reads;
        throw std::runtime_error("no display");
    });
    EXPECT_THROW(AndroidMetricsProvider::Density(), std::runtime_error);
    EXPECT_THROW(AndroidMetricsProvider::WidthPixels(), std::runtime_error);
    // Two accesses threw but the source ran once, so the failure is remembered and raised again
    // without another read.
    EXPECT_EQ(reads, 1);
}

TEST_F(DeviceMetrics, DesktopDefaultsWithoutASource) {
    EXPECT_EQ(AndroidMetricsProvider::ScaledDensity(), 1.0f);
    EXPECT_EQ(AndroidMetricsProvider::WidthPixels(), 720);
    EXPECT_TRUE(Utils::FaceTracking::IsSupported());
}

TEST_F(DeviceMetrics, FaceTrackingNeedsLevelAboveSevenAskedEveryTime) {
    int level = 7;
    // The level is captured by reference, so the change from 7 to 8 below is seen without setting
    // a new source.
    Utils::FaceTracking::SetSDKLevelSource([&level] { return level; });
    EXPECT_FALSE(Utils::FaceTracking::IsSupported());
    level = 8;
    EXPECT_TRUE(Utils::FaceTracking::IsSupported());
    EXPECT_EQ(Utils::FaceTracking::GetSDKLevel(), 8);
}

TEST_F(DeviceMetrics, DebugHelperLogsNothing) {
    Engine::LogCapture log;
    Utils::DebugHelper::Log("message");
    Utils::DebugHelper::Log(42, "file.cpp", "Caller", 7);
    EXPECT_TRUE(log.Entries().empty());
    static_assert(!Utils::DebugHelper::IS_DEBUG_ENABLED);
}

}  // namespace
