/*
 * Drives the permission service through a scripted platform that answers requests when a test
 * tells it to. A test starts a request, checks that it waits, lets the platform answer, and then
 * compares the result with the stored status, the number of system requests and the number of
 * times the settings page was opened. Preferences and the platform outlive a restart of the
 * services, while the count of tries does not, and several tests rest on that difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_state_test_support.h"
#include "engine/application.h"
#include "foundation/services/permissions/permission_service.h"
#include "foundation/services/permissions/permission_service_installer.h"
#include "sdk/permissions/scripted_permission_platform.h"

using namespace Services::Permissions;
using Sdk::Permissions::PermissionAnswer;
using Focus = Sdk::Testing::ScriptedPermissionPlatform::Focus;

namespace {

const std::string kMicrophone = "android.permission.RECORD_AUDIO";
const std::string kCamera = "android.permission.CAMERA";
// Strings in one file are initialised from top to bottom, so this has to stay below kMicrophone,
// which it is built from.
const std::string kNeverAskKey = "ANDROID_PERMISSIONS_NEVER_ASK_AGAIN/" + kMicrophone;

class PermissionsTest : public FoundationTesting::ServicesFixture {
  protected:
    void SetUp() override {
        // The function captures the fixture and not the platform pointer, so when it runs it binds
        // the platform the member holds at that moment. A test can therefore replace the platform
        // and then restart.
        Compose([this](Di::Container& c) {
            c.Bind<Sdk::Permissions::IPermissionPlatform>().FromInstance(platform);
            c.Install<PermissionServiceInstaller>();
        });
    }
    std::shared_ptr<IPermissionService> Service() { return Resolve<IPermissionService>(); }

    // Asks and lets the platform answer; the result.
    bool Ask(PermissionType type, PermissionAnswer answer, Focus focus = Focus::Kept) {
        auto task = Service()->TryGetPermission(type);
        // This helper fits only a permission that is not held yet. A held one completes at once
        // and would fail here.
        EXPECT_FALSE(task.IsCompleted());
        platform->Answer(std::string(*PlatformPermissionName(type)), answer, focus);
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    std::shared_ptr<Sdk::Testing::ScriptedPermissionPlatform> platform =
        std::make_shared<Sdk::Testing::ScriptedPermissionPlatform>();
};

struct FlowCase {
    const char* name;
    PermissionAnswer answer;
    Focus focus;
    bool granted;
    bool neverAskAgain;
};

TEST_F(PermissionsTest, EachAnswerOfTheSystemRequestWithOrWithoutAFocusRoundTrip) {
    const FlowCase cases[] = {
        {"granted", PermissionAnswer::Granted, Focus::Kept, true, false},
        {"granted, focus lost and regained", PermissionAnswer::Granted, Focus::LostAndRegained, true, false},
        {"denied", PermissionAnswer::Denied, Focus::Kept, false, false},
        {"denied, focus lost and regained", PermissionAnswer::Denied, Focus::LostAndRegained, false, false},
        {"never ask again", PermissionAnswer::DeniedAndDontAskAgain, Focus::Kept, false, true},
        {"never ask again, focus lost and regained", PermissionAnswer::DeniedAndDontAskAgain,
         Focus::LostAndRegained, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform and empty preferences keep the counts and the never-ask mark of one case
        // out of the next. They must be in place before the restart that builds the services on
        // them.
        platform = std::make_shared<Sdk::Testing::ScriptedPermissionPlatform>();
        preferences->DeleteAll();
        Restart();
        // What a screen that waits for the focus to return would read then.
        std::vector<bool> statusOnFocus;
        Engine::Application::FocusListener onFocus([&](bool focus) {
            // Only the return of the focus is recorded, not its loss, so one round trip gives a
            // single entry.
            if (focus) statusOnFocus.push_back(Service()->GetPermissionStatus(PermissionType::Microphone));
        });
        Engine::Application::AddFocusChangedListener(onFocus);

        EXPECT_EQ(Ask(PermissionType::Microphone, c.answer, c.focus), c.granted);
        EXPECT_EQ(Service()->GetPermissionStatus(PermissionType::Microphone), c.granted);
        EXPECT_EQ(preferences->GetInt(kNeverAskKey, 0), c.neverAskAgain ? 1 : 0);
        // A first request does not open the settings page, even when its answer is not to ask
        // again.
        EXPECT_EQ(platform->SettingsOpens(), 0);
        std::vector<bool> expectedOnFocus;
        // With a round trip the status read on return must already be the final one, so the answer
        // has to be recorded before the focus listeners run. Without one the list stays empty.
        if (c.focus == Focus::LostAndRegained) expectedOnFocus.push_back(c.granted);
        EXPECT_EQ(statusOnFocus, expectedOnFocus);
        // The listener writes to a vector local to this iteration, so it must be removed before
        // the vector is gone.
        Engine::Application::RemoveFocusChangedListener(onFocus);
    }
}

TEST_F(PermissionsTest, AHeldPermissionAnswersAtOnceWithoutAskingOrCounting) {
    platform->SetAuthorized(kCamera, true);
    auto task = Service()->TryGetPermission(PermissionType::Camera);
    // Complete without an answer from the platform, so the held state alone decided it.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    EXPECT_TRUE(platform->Requests().empty());
    EXPECT_EQ(Resolve<PermissionService>()->Requester()->Tries(kCamera), 0);
}

TEST_F(PermissionsTest, FromTheThirdRequestOnTheSettingsPageOpensAndTheSystemIsStillAsked) {
    EXPECT_FALSE(Ask(PermissionType::Microphone, PermissionAnswer::Denied));
    EXPECT_FALSE(Ask(PermissionType::Microphone, PermissionAnswer::Denied));
    EXPECT_EQ(platform->SettingsOpens(), 0);
    // Two denials have been counted by now, so the third request opens the settings page and also
    // goes to the system, whose answer gives the result.
    EXPECT_TRUE(Ask(PermissionType::Microphone, PermissionAnswer::Granted, Focus::LostAndRegained));
    EXPECT_EQ(platform->SettingsOpens(), 1);
    EXPECT_EQ(platform->Requests().size(), 3u);

    // The count is per run of the app and per permission.
    EXPECT_FALSE(Ask(PermissionType::Camera, PermissionAnswer::Denied));
    EXPECT_EQ(platform->SettingsOpens(), 1);
    Restart();
    // The microphone was granted above and the same platform object lives on, so without this line
    // the next request would complete at once instead of being asked.
    platform->SetAuthorized(kMicrophone, false);
    EXPECT_FALSE(Ask(PermissionType::Microphone, PermissionAnswer::Denied));
    // The count of tries started again with the restart, so this microphone request is a first one
    // and the number of opened pages stays at 1.
    EXPECT_EQ(platform->SettingsOpens(), 1);
}

TEST_F(PermissionsTest, AfterDontAskAgainEveryRequestOpensTheSettingsPageAlsoInLaterRuns) {
    EXPECT_FALSE(Ask(PermissionType::Microphone, PermissionAnswer::DeniedAndDontAskAgain));
    // The mark is written only when the answer arrives, too late for the request that brought it.
    // The page therefore opens from the second request on.
    EXPECT_EQ(platform->SettingsOpens(), 0);
    EXPECT_FALSE(Ask(PermissionType::Microphone, PermissionAnswer::DeniedAndDontAskAgain));
    EXPECT_EQ(platform->SettingsOpens(), 1);
    Restart();
    // A first request in a new run would not open the page by its count of tries. It does so here
    // because the mark was read back from the preferences.
    EXPECT_TRUE(Ask(PermissionType::Microphone, PermissionAnswer::Granted, Focus::LostAndRegained));
    EXPECT_EQ(platform->SettingsOpens(), 2);
    EXPECT_EQ(platform->Requests().size(), 3u);
}

// A second request used to replace the first caller's wait, which then never completed, and an
// answer for one permission completed whichever request waited last.
TEST_F(PermissionsTest, OverlappingRequestsEachWaitForTheirOwnPermission) {
    auto microphone = Service()->TryGetPermission(PermissionType::Microphone);
    auto camera = Service()->TryGetPermission(PermissionType::Camera);
    // Answered in the opposite order to the requests, so an answer matched by position instead of
    // by name would complete the wrong task.
    platform->Answer(kCamera, PermissionAnswer::Granted);
    ASSERT_TRUE(camera.IsCompleted());
    EXPECT_TRUE(camera.GetResult());
    EXPECT_FALSE(microphone.IsCompleted());
    platform->Answer(kMicrophone, PermissionAnswer::Denied);
    ASSERT_TRUE(microphone.IsCompleted());
    EXPECT_FALSE(microphone.GetResult());

    // Two callers of the same permission share one system request and its answer.
    auto first = Service()->TryGetPermission(PermissionType::Microphone);
    auto second = Service()->TryGetPermission(PermissionType::Microphone);
    EXPECT_EQ(platform->Waiting(kMicrophone), 1u);
    platform->Answer(kMicrophone, PermissionAnswer::Granted);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_TRUE(second.GetResult());
    // Three requests for four calls: microphone, camera, and the one the last two callers shared.
    // The earlier denial did not stop the microphone from being asked again.
    EXPECT_EQ(platform->Requests().size(), 3u);
}

TEST_F(PermissionsTest, StrayAnswersAreDroppedAndOtherTypesAskNothing) {
    auto camera = Service()->TryGetPermission(PermissionType::Camera);
    platform->RaiseStray(kMicrophone, PermissionAnswer::Granted);  // nobody waits for the microphone
    EXPECT_FALSE(camera.IsCompleted());
    platform->Answer(kCamera, PermissionAnswer::Denied);
    platform->RaiseStray(kCamera, PermissionAnswer::Granted);  // late second answer
    // The late grant arrives after the denial has completed the task and must not change its
    // result.
    EXPECT_FALSE(camera.GetResult());

    // A value other than the two types used so far. It completes at once with false and sends
    // nothing, so the one request counted at the end is the camera's.
    auto other = static_cast<PermissionType>(7);
    EXPECT_FALSE(Service()->GetPermissionStatus(other));
    auto task = Service()->TryGetPermission(other);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.GetResult());
    EXPECT_EQ(platform->Requests().size(), 1u);
}

TEST_F(PermissionsTest, TheDesktopPlatformIsBoundWhenNoneIs) {
    // Composes the services again without the scripted platform that SetUp binds, which leaves the
    // choice of platform to the installer.
    Compose([](Di::Container& c) { c.Install<PermissionServiceInstaller>(); });
    auto task = Service()->TryGetPermission(PermissionType::Microphone);
    // No answer is scripted here, so the platform has to complete the request by itself, and the
    // frames give it time to do so on the loop.
    loop.RunFrames(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    EXPECT_TRUE(Service()->GetPermissionStatus(PermissionType::Microphone));
}

}  // namespace
