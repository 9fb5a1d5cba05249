// The permission request as the root modals queue shows it, compared with its reference image.
#include <gmock/gmock.h>

#include <memory>

#include "di/signal_bus.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "modals_fakes.h"
#include "modals_test_world.h"
#include "screen_image_support.h"
#include "ui/modals/modal_templates.h"
#include "ui/modals/permission_request_modal.h"

namespace ModalsTest {
namespace {

using UI::Root::ModalsNavigator::Modals::PermissionRequestModal;

// Supplies the services the modal needs through the project container. The queue is a member
// initialiser and is therefore built before the constructor body adds the bindings; they are in
// place by the time a test enqueues the modal.
class PermissionLooks : public World {
  protected:
    PermissionLooks() {
        Di::SignalBusInstaller::Install(*project);
        project->DeclareSignal<Services::AppState::AppStateChangeSignal>().OptionalSubscriber();
        project->BindInstance<Services::Analytics::IAnalyticsService>(std::make_shared<RecordingAnalytics>());
        project->BindInstance<Services::RemoteConfig::IRemoteConfigService>(
            std::make_shared<ScriptedRemoteConfig>());
        project->BindInstance<Services::Permissions::IPermissionService>(
            std::make_shared<ScriptedPermissions>());
    }

    ScreenImages::Camera camera{*canvas};
    std::shared_ptr<QueueNavigator> modals =
        MakeQueue({UI::Root::Templates::PermissionRequestModal()}, "RootModals");
};

TEST_F(PermissionLooks, AsksForTheCamera) {
    modals->Enqueue<PermissionRequestModal>(PermissionRequestModal::GetContextDecorator(
        Services::Permissions::PermissionType::Camera, "recording", /*force=*/false));
    // The picture is taken at a fixed 0.6 s of virtual time. Anything still moving at that moment
    // would be drawn part way, so a longer appearance needs a longer wait here.
    loop.RunFor(0.6);
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "permission_request_modal"));
}

}  // namespace
}  // namespace ModalsTest
