/*
 * Follows desktop permission requests through one list of events that holds both focus changes and
 * permission answers, so a single comparison checks what happened and in which order. The fixture
 * registers a handler for each answer, and Platform builds a new object on the same preferences to
 * play a later run of the program. A request that opens a dialog is answered once the virtual loop
 * has run frames; one that is already settled is answered inside the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/exceptions.h"
#include "engine/storage/app_settings.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/virtual_loop.h"
#include "sdk/permissions/desktop_permission_platform.h"

using namespace Sdk::Permissions;

namespace {

const std::string kMicrophone = "android.permission.RECORD_AUDIO";

class DesktopPermissionsTest : public ::testing::Test {
  protected:
    DesktopPermissionsTest() {
        Engine::Application::Reset();
        Engine::Application::AddFocusChangedListener(
            [this](bool focus) { events.push_back(focus ? "focus" : "blur"); });
        // Members are initialised before this body runs, so `callbacks` and `events` exist here
        // although they are declared further down.
        for (auto answer :
             {PermissionAnswer::Granted, PermissionAnswer::Denied, PermissionAnswer::DeniedAndDontAskAgain})
            Listen(answer);
    }
    // The focus listener holds a pointer to this fixture, so Application is reset before the
    // fixture goes away.
    ~DesktopPermissionsTest() override { Engine::Application::Reset(); }

    void Listen(PermissionAnswer answer) {
        PermissionCallbacks::Handler handler([this, answer](const std::string& name) {
            events.push_back(std::string(ToString(answer)) + " " + name);
        });
        if (answer == PermissionAnswer::Granted) callbacks->AddPermissionGranted(handler);
        if (answer == PermissionAnswer::Denied) callbacks->AddPermissionDenied(handler);
        if (answer == PermissionAnswer::DeniedAndDontAskAgain)
            callbacks->AddPermissionDeniedAndDontAskAgain(handler);
    }
    // The objects made here share only the preferences, so what one remembers of another's answers
    // has to be stored there. The policy is the answer its dialog gives.
    std::shared_ptr<DesktopPermissionPlatform> Platform(PermissionAnswer policy) {
        return std::make_shared<DesktopPermissionPlatform>(preferences, policy);
    }

    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<PermissionCallbacks> callbacks = std::make_shared<PermissionCallbacks>();
    std::vector<std::string> events;
};

TEST_F(DesktopPermissionsTest, TheDialogTakesTheFocusAndTheGrantIsKeptForLaterRuns) {
    auto platform = Platform(PermissionAnswer::Granted);
    EXPECT_FALSE(platform->HasUserAuthorizedPermission(kMicrophone));
    platform->RequestUserPermission(kMicrophone, callbacks);
    // The focus is lost inside the request itself; the answer waits for the frames below and comes
    // before the focus returns.
    EXPECT_EQ(events, (std::vector<std::string>{"blur"}));
    loop.RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"blur", "Granted " + kMicrophone, "focus"}));
    EXPECT_TRUE(platform->HasUserAuthorizedPermission(kMicrophone));
    EXPECT_FALSE(platform->HasUserAuthorizedPermission("android.permission.CAMERA"));

    events.clear();
    // The policy is now Denied, so a "Granted" answer can only come from the stored grant.
    auto nextRun = Platform(PermissionAnswer::Denied);
    EXPECT_TRUE(nextRun->HasUserAuthorizedPermission(kMicrophone));
    nextRun->RequestUserPermission(kMicrophone, callbacks);  // no dialog for a held permission
    EXPECT_EQ(events, (std::vector<std::string>{"Granted " + kMicrophone}));
}

TEST_F(DesktopPermissionsTest, DontAskAgainIsAnsweredAtOnceWithoutADialog) {
    // The test's only reference to this platform ends with the statement, before the frames run;
    // the answer must still be stored.
    Platform(PermissionAnswer::DeniedAndDontAskAgain)->RequestUserPermission(kMicrophone, callbacks);
    loop.RunFrames(2);
    events.clear();
    auto platform = Platform(PermissionAnswer::Granted);
    platform->RequestUserPermission(kMicrophone, callbacks);
    // No "blur" means no dialog, and the Granted policy was not used: the stored refusal wins.
    EXPECT_EQ(events, (std::vector<std::string>{"DeniedAndDontAskAgain " + kMicrophone}));
    EXPECT_FALSE(platform->HasUserAuthorizedPermission(kMicrophone));

    // A plain denial asks again next time.
    events.clear();
    Platform(PermissionAnswer::Denied)->RequestUserPermission("android.permission.CAMERA", callbacks);
    loop.RunFrames(2);
    platform->RequestUserPermission("android.permission.CAMERA", callbacks);
    loop.RunFrames(2);
    // Had the second request been answered without a dialog, its answer would be the last event.
    // Ending on "focus" shows that a dialog was opened and closed again.
    EXPECT_EQ(events.back(), "focus");
    EXPECT_TRUE(platform->HasUserAuthorizedPermission("android.permission.CAMERA"));
}

TEST_F(DesktopPermissionsTest, PolicyComesFromTheDeploymentSettings) {
    // Missing settings and a missing entry both mean Granted.
    EXPECT_EQ(DesktopPermissionPlatform::PolicyFromSettings(nullptr), PermissionAnswer::Granted);
    Engine::AppSettings settings;
    EXPECT_EQ(DesktopPermissionPlatform::PolicyFromSettings(&settings), PermissionAnswer::Granted);
    const std::pair<const char*, PermissionAnswer> cases[] = {
        {"grant", PermissionAnswer::Granted},
        {"deny", PermissionAnswer::Denied},
        {"deny_and_dont_ask_again", PermissionAnswer::DeniedAndDontAskAgain},
    };
    for (const auto& [text, answer] : cases) {
        settings.Set(DesktopPermissionPlatform::kPolicySetting, text);
        EXPECT_EQ(DesktopPermissionPlatform::PolicyFromSettings(&settings), answer) << text;
    }
    // The match is case-sensitive, and an unknown text throws instead of falling back to the
    // default.
    settings.Set(DesktopPermissionPlatform::kPolicySetting, "Grant");
    EXPECT_THROW(DesktopPermissionPlatform::PolicyFromSettings(&settings), System::FormatException);
}

}  // namespace
