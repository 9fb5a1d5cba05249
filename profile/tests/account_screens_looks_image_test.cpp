// The sign-in and save-selection screens as the root modal stack shows them, compared with their
// reference images.
#include <gmock/gmock.h>

#include "account_screens_world.h"
#include "customization/saved_types.h"
#include "screen_image_support.h"

namespace ProfileTest {
namespace {

class AccountScreensLooks : public AccountScreensTest {
  protected:
    // Draws the canvas above the modal navigator. As a member of the derived class it is built
    // after the base constructor, so the canvas already has its size and its scaling.
    ScreenImages::Camera camera{
        *modalsInstaller->Transform().Parent()->GameObject().GetComponent<Engine::UI::Canvas>()};
};

TEST_F(AccountScreensLooks, SignIn) {
    auto signIn = OpenSignIn();
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "auth_screen"));
}

TEST_F(AccountScreensLooks, SignInFailed) {
    // Without an id the attempt ends on the error page with the big icon.
    provider->userId = std::nullopt;
    auto signIn = OpenSignIn();
    Tap(signIn.screen->GetParts().authButton);
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "auth_screen_error"));
}

TEST_F(AccountScreensLooks, SaveSelectionWithTheRemoteRowChosen) {
    Game::Customization::OwnedItems owned;
    for (const char* id : {"hat_1", "body_2", "lips_3"}) owned.insert_or_assign(id, true);
    // A remote profile with content is what brings up the save selection. Without one the sign-in
    // would go straight to the bind and close.
    backend.Route(Path("/google/get"),
                  HttpReply::Text(200,
                                  Json::Dump({{"AppVersion", "1.4.0"},
                                              {"UpdateTime", "2024-09-14T10:00:00+03:00"},
                                              {"CUSTOMIZATION_OWNED_ITEMS_LIST", ScreenPackage(owned)}}),
                                  "application/json"));
    auto signIn = OpenSignIn();
    Tap(signIn.screen->GetParts().authButton);
    auto selection = Top<SaveSelectionScreen>();
    ASSERT_TRUE(selection.IsAlive());
    // Only the row is tapped. The select button would confirm the choice and close the screen
    // before it is drawn.
    Tap(selection->remoteProfile->Button());
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "save_selection_screen"));
}

}  // namespace
}  // namespace ProfileTest
