#pragma once
// The identifiers under which the app's navigators are bound and injected. The two queues are
// "RootModalsNavigator" and "RootAlertsNavigator"; every other identifier names a stack. Each is a
// character array, so it works both as text and as a Di::Id name:
//     using Inject = Di::Args<Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::RootScreens>>;
namespace UI {

struct NavigatorsIds {
    // App-wide root screens: splash, the pet's root screen, orders, reward presenter, order scene,
    // face capture and its loader, video playback, settings.
    static constexpr char RootScreens[] = "RootScreensNavigator";
    // Queue of modals: permission request, rate-us, skip-tutorial, discard-video, ...
    static constexpr char RootModals[] = "RootModalsNavigator";
    // Queue of alerts: age gate, no-network alert, loader.
    static constexpr char AlertsNavigator[] = "RootAlertsNavigator";
    // Sign-in screen and save selection.
    static constexpr char RootStackModals[] = "RootStackModals";
    // Offer screens, among them the tokens offer.
    static constexpr char RootOffers[] = "RootOffersNavigator";
    // The onboarding questionnaire's outer screen.
    static constexpr char OverlayScreens[] = "OverlayScreensNavigator";
    // The questionnaire's step screens.
    static constexpr char OnBoardingScreens[] = "OnBoardingScreensNavigator";
    // Screens of the "Main" scene.
    static constexpr char MainSceneScreens[] = "MainSceneScreensNavigator";
    // The main screen's tabs.
    static constexpr char MainSceneTabs[] = "MainSceneScreenTabNavigator";
    // Screens of the order scene.
    static constexpr char ApplyCustomizationOrder[] = "ApplyCustomizationOrderScreenNavigator";
};

}  // namespace UI
