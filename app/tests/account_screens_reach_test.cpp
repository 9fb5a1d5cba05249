// The composed app's root modal stack holds the drawn account screens that the account flows push
// by their abstract types, and a finger reaches them there.
#include <gmock/gmock.h>

#include "app_test_world.h"
#include "profile/screens/auth_screen.h"
#include "profile/screens/save_selection_screen.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace AppTest {
namespace {

class AccountScreensReach : public AppWorld {
  protected:
    std::shared_ptr<Zorbin::Navigation::StackNavigator> Modals() {
        return app->Container().ResolveId<Zorbin::Navigation::StackNavigator>(
            UI::NavigatorsIds::RootStackModals);
    }
};

TEST_F(AccountScreensReach, TheFlowsScreensAreTheDrawnOnesAndTheSignInClosesByTap) {
    StartWithThePet();
    auto modals = Modals();

    auto selection = modals->Push<UI::Auth::ISaveSelectionScreen>();
    EXPECT_NE(dynamic_cast<UI::Auth::SaveSelectionScreen*>(selection.Get()), nullptr);
    modals->Pop();
    loop.RunFor(0.5);

    auto pushed = modals->Push<UI::Auth::IAuthScreen>();
    auto* auth = dynamic_cast<UI::Auth::AuthScreen*>(pushed.Get());
    ASSERT_NE(auth, nullptr);
    auto result = auth->CompletionSource().Task();
    loop.RunFor(0.5);
    ui.Tap(auth->GetParts().closeButton);
    loop.RunFor(0.5);
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_TRUE(result.GetResult().HasError);
    EXPECT_EQ(modals->StackSize(), 0);
}

}  // namespace
}  // namespace AppTest
