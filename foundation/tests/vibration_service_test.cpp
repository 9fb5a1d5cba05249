/*
 * Checks that the vibration service passes haptics on to the platform only while it is switched
 * on. A recording object stands in for the platform haptics, and the tests read back what reached
 * it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "di/container.h"
#include "foundation/services/vibration/vibration_service.h"
#include "foundation/services/vibration/vibration_service_installer.h"
#include "sdk/testing/recording_haptics.h"

using Sdk::HapticType;
using Services::Vibration::IVibrationService;
using Services::Vibration::VibrationService;

namespace {
class VibrationTest : public ::testing::Test {
  protected:
    VibrationTest() {
        // The haptics are bound before the container is initialized, so the service can be given
        // them when it is made.
        container->BindInstance<Sdk::IHaptics>(haptics);
        container->Install<Services::Vibration::VibrationServiceInstaller>();
        container->Initialize();
    }
    ~VibrationTest() override { container->Dispose(); }

    std::shared_ptr<Sdk::Testing::RecordingHaptics> haptics =
        std::make_shared<Sdk::Testing::RecordingHaptics>();
    std::shared_ptr<Di::Container> container = Di::Container::Create();
};
}  // namespace

TEST_F(VibrationTest, PlaysOnlyWhileVibrationIsAvailable) {
    auto service = container->Resolve<IVibrationService>();
    // The interface and the class resolve to one object, so availability set through either
    // applies to both.
    EXPECT_EQ(service, container->Resolve<VibrationService>());
    EXPECT_FALSE(service->IsAvailable());
    service->Vibrate(HapticType::Success);  // before the settings applied the stored setting

    service->SetVibrationAvailability(true);
    service->Vibrate(HapticType::LightImpact);
    service->Vibrate(HapticType::Failure);
    service->SetVibrationAvailability(false);  // switched off in the settings
    service->Vibrate(HapticType::HeavyImpact);

    // Of four calls two arrive, in order; the ones made while switched off are dropped, not played
    // later.
    EXPECT_EQ(haptics->Played(), (std::vector<HapticType>{HapticType::LightImpact, HapticType::Failure}));
}

// A missing dependency shows at construction, not at the first vibration.
TEST(VibrationService, NeedsThePlatformHaptics) {
    EXPECT_THROW(VibrationService(nullptr), System::ArgumentNullException);
}
