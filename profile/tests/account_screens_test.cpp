// The drawn sign-in and save-selection screens on "RootStackModals", reached through the account
// flows against a scripted loopback backend, tapped through the event system on the virtual clock.
#include <gmock/gmock.h>

#include "account_screens_world.h"

namespace ProfileTest {
namespace {

using ::testing::ElementsAre;

// No remote profile is set up here, so the attempt has nothing to choose from and goes straight
// from the check to the bind.
TEST_F(AccountScreensTest, OneTapSignsInAndTheScreenClosesItself) {
    auto signIn = OpenSignIn();
    Tap(signIn.screen->GetParts().authButton);
    const AuthResult result = Await(signIn.result);
    EXPECT_FALSE(result.HasError);
    // Nothing was taken from the backend, so the running services still match the saved profile.
    EXPECT_FALSE(result.ReloadRequired);
    EXPECT_THAT(Calls(), ElementsAre("/google/get", "/google/bind"))
        << "a registered device does not register";
    Await(signIn.flow);
    EXPECT_EQ(Modals()->StackSize(), 0);
}

TEST_F(AccountScreensTest, TheChildPicksTheRemoteSaveOnTheDrawnRows) {
    backend.Route(Path("/google/get"),
                  HttpReply::Text(200,
                                  Json::Dump({{"AppVersion", "1.4.0"},
                                              {"UpdateTime", "2024-09-14T10:00:00+03:00"},
                                              {"DEMO/STARS", ScreenPackage(30)}}),
                                  "application/json"));
    auto signIn = OpenSignIn();
    auto auth = signIn.screen;
    Tap(auth->GetParts().authButton);
    // Top gives a dead reference when another type of screen is on top, so the check below also
    // proves that the selection covers the sign-in screen.
    auto selection = Top<SaveSelectionScreen>();
    ASSERT_TRUE(selection.IsAlive());
    EXPECT_FALSE(auth->GameObject().ActiveSelf()) << "hidden under the save selection";

    Tap(selection->selectButton);
    EXPECT_TRUE(selection.IsAlive()) << "nothing to confirm before a row is chosen";
    // Remote, local, remote: the row tapped last must count, so a choice that sticks to the first
    // tap or cannot be changed back would be noticed.
    Tap(selection->remoteProfile->Button());
    Tap(selection->localProfile->Button());
    Tap(selection->remoteProfile->Button());
    Tap(selection->selectButton);

    const AuthResult result = Await(signIn.result);
    EXPECT_FALSE(result.HasError);
    // The remote save replaced the local one, which is why this result asks for a reload while a
    // plain sign-in does not.
    EXPECT_TRUE(result.ReloadRequired);
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], ScreenPackage(30));
    Await(signIn.flow);
    EXPECT_EQ(Modals()->StackSize(), 0);
}

// The screen hidden by the save selection shows itself again, so the parent can read the error
// and close it.
TEST_F(AccountScreensTest, AFailureAfterTheSaveSelectionShowsTheErrorPageAndCloseEndsTheFlow) {
    // The profile holds no packages, but it is not an empty object, so it still counts as a
    // profile and the selection opens.
    backend.Route(Path("/google/get"),
                  HttpReply::Text(
                      200, Json::Dump({{"AppVersion", "1.4.0"}, {"UpdateTime", "2024-09-14T10:00:00+03:00"}}),
                      "application/json"));
    // The bind comes after the choice and the upload, so the attempt fails only when the save
    // selection has already done its work.
    backend.Route(Path("/google/bind"), HttpReply::Text(500, "binding refused"));
    auto signIn = OpenSignIn();
    auto auth = signIn.screen;
    Tap(auth->GetParts().authButton);
    auto selection = Top<SaveSelectionScreen>();
    Tap(selection->remoteProfile->Button());
    Tap(selection->selectButton);

    ASSERT_TRUE(auth.IsAlive());
    // Being alive is not enough, because the screen was alive while hidden too. It must be active
    // together with its parents to be seen.
    EXPECT_TRUE(auth->GameObject().ActiveInHierarchy());
    EXPECT_TRUE(auth->GetParts().errorContainer->ActiveInHierarchy());
    EXPECT_TRUE(auth->GetParts().errorText->GameObject().ActiveInHierarchy());
    // The text page belongs to failures like this one; the big icon is for a missing platform id.
    EXPECT_FALSE(auth->GetParts().errorIconBig->GameObject().ActiveSelf());
    EXPECT_FALSE(signIn.flow.IsCompleted()) << "a failed attempt does not end the flow";

    Tap(auth->GetParts().closeButton);
    ASSERT_TRUE(signIn.flow.IsCompleted());
    // Closing after a failed attempt still completes the result, and it reports the error.
    EXPECT_TRUE(Await(signIn.result).HasError);
}

TEST_F(AccountScreensTest, NoPlatformIdShowsTheBigIconAndARetryRunsANewAttempt) {
    provider->userId = std::nullopt;
    auto signIn = OpenSignIn();
    auto auth = signIn.screen;
    Tap(auth->GetParts().authButton);
    EXPECT_TRUE(auth->GetParts().errorIconBig->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(auth->GetParts().errorText->GameObject().ActiveSelf());
    EXPECT_TRUE(log.Contains("[Auth] social id "));

    // Changed while the error page is open, so the retry passes only if it asks the provider
    // again.
    provider->userId = std::string("player-1");
    Tap(auth->GetParts().retryButton);
    EXPECT_FALSE(Await(signIn.result).HasError);
    Await(signIn.flow);
}

// Closing ends the attempt where it stands: when the platform answers later, nothing more is
// asked of the backend, and a sign-in screen opened since is neither popped nor submitted twice.
TEST_F(AccountScreensTest, CloseDuringAnAttemptEndsItAndASecondScreenRunsAlone) {
    // With a stored id, the sign-in can go on once the wait for the silent provider runs out. If
    // closing did not end the attempt, it would therefore reach the backend and show up in the
    // calls below.
    preferences->SetString("PlatformUserId", "player-1");
    provider->silent = true;
    auto first = OpenSignIn();
    Tap(first.screen->GetParts().authButton);
    // The provider is silent, so no request is active, and the tap before this one returns while
    // the attempt is still waiting.
    Tap(first.screen->GetParts().closeButton);
    ASSERT_TRUE(first.flow.IsCompleted());
    EXPECT_TRUE(Await(first.result).HasError);

    provider->silent = false;
    auto second = OpenSignIn();
    auto open = second.screen;
    loop.RunFor(31);  // the closed attempt's platform wait runs out
    // Lets any request in flight finish first; otherwise the empty call list could be read too
    // early.
    Settle([] { return Engine::Net::ActiveRequestCount() == 0; });
    EXPECT_THAT(Calls(), ElementsAre()) << "the closed attempt went on";
    EXPECT_TRUE(open.IsAlive());
    EXPECT_EQ(Modals()->StackSize(), 1);

    Tap(open->GetParts().authButton);
    Await(second.flow);
    // The calls of exactly one attempt, which can only be the second screen's.
    EXPECT_THAT(Calls(), ElementsAre("/google/get", "/google/bind"));
}

}  // namespace
}  // namespace ProfileTest
