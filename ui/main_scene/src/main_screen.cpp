/*
 * Runs the main screen: a bar of buttons that swaps tabs on a nested navigator, together with the
 * header, camera keypoint, ads and analytics around it. Inject collects the services, mostly
 * optional, and finds or creates the tab navigator. OnAppear opens the home tab, while becoming
 * active or inactive fades the view and switches the input of screen and tab together. A press on
 * a tab button goes through SwitchTab, which ends by replacing the current tab.
 */
#include "ui/main_scene/main_screen.h"

#include "foundation/utils/face_tracking.h"
#include "ui/main_scene/tab_screen.h"
#include "ui/main_scene/tab_screens/home_screen.h"
#include "ui/main_scene/tab_screens/part_buttons_tab.h"
#include "ui/navigation/navigator_ids.h"

namespace UI::Navigation::Scenes::Main::Screens {

using Main::TabScreens::ClothesScreen;
using Main::TabScreens::MakeUpScreen;
using Main::TabScreens::HomeScreen::HomeScreen;

void MainScreen::SetBarButtons(ButtonRef home, ButtonRef makeup, ButtonRef clothes, ButtonRef camera,
                               ButtonRef slots) {
    homeButton = std::move(home);
    makeupButton = std::move(makeup);
    clothesButton_ = std::move(clothes);
    cameraButton = std::move(camera);
    slotsButton = std::move(slots);
}

void MainScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    header = container.TryResolve<UI::Shell::Header>();
    adsMonetizationService = container.TryResolve<Game::Services::AdsMonetization::IAdsMonetizationService>();
    analyticsService = container.TryResolve<Services::Analytics::IAnalyticsService>();
    cameraAdjuster = container.TryResolve<Game::CameraKeypoints::ICameraByKeypointsAdjuster<
        Game::CameraKeypoints::MainSceneCameraKeypointType>>();
    if (auto assistant = container.TryResolve<::UI::Navigation::Scenes::Main::MainAssistantScreenType>())
        _assistantScreen = *assistant;
    // A tab navigator already bound under this id wins. Without one, and without a tab area to
    // install, `_navigator` stays empty and the tab methods do nothing.
    _navigator = container.TryResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::MainSceneTabs);
    if (!_navigator && tabsArea_) {
        // The tab area's own navigator: its container is a child of this screen's, so the tabs see
        // what the screen sees.
        auto own = container.CreateSubContainer();
        tabsArea_->Install(*own);
        _navigator = own->Resolve<Zorbin::Navigation::StackNavigator>();
    }
}

void MainScreen::Awake() {
    _graphicRaycaster = GetComponent<Engine::UI::GraphicRaycaster>();
    if (homeButton) homeButton->OnClick().AddListener({this, &MainScreen::HomeClicked});
    if (makeupButton) makeupButton->OnClick().AddListener({this, &MainScreen::MakeupClicked});
    if (clothesButton_) clothesButton_->OnClick().AddListener({this, &MainScreen::ClothesClicked});
    // Hidden on devices that cannot track faces. Neither this button nor the slots button gets a
    // listener here.
    if (cameraButton && !::Utils::FaceTracking::IsSupported()) cameraButton->GameObject().SetActive(false);
}

// Each removal repeats the object and method pair that Awake registered, so a listener added there
// needs its counterpart here. The header may outlive the screen, hence the last call.
void MainScreen::OnDestroy() {
    if (homeButton) homeButton->OnClick().RemoveListener({this, &MainScreen::HomeClicked});
    if (makeupButton) makeupButton->OnClick().RemoveListener({this, &MainScreen::MakeupClicked});
    if (clothesButton_) clothesButton_->OnClick().RemoveListener({this, &MainScreen::ClothesClicked});
    RemoveHeaderSetup();
}

void MainScreen::OnAppear(Zorbin::Navigation::Action onComplete) {
    if (buttonPanel_) buttonPanel_->GameObject().SetActive(true);
    // Popping before pushing swaps the previous keypoint for the default one, so repeated visits
    // do not pile keypoints up.
    if (cameraAdjuster) {
        cameraAdjuster->PopKeypoint();
        cameraAdjuster->PushKeypoint(Game::CameraKeypoints::MainSceneCameraKeypointType::Default);
    }
    // Marks home as the selected button, in step with the tab that OpenHomeTab shows next.
    ToggleButton(homeButton);
    OpenHomeTab();
    isAppeared = true;
    StackScreen::OnAppear(std::move(onComplete));
}

void MainScreen::OpenHomeTab() {
    if (!_navigator) return;
    // A tab navigator that outlives this screen still holds the tab of an earlier visit: that tab
    // gives way to home instead of home going on top of it.
    auto current = _navigator->Current();
    if (!current)
        _navigator->NavigateTo<HomeScreen>();
    else if (!current->GameObject().GetComponent<HomeScreen>())
        _navigator->ReplaceWith<HomeScreen>();
}

void MainScreen::OnBecameActive(Zorbin::Navigation::Action onComplete) {
    BecomeActive(std::move(onComplete)).Forget();
}

Async::Task<> MainScreen::BecomeActive(Zorbin::Navigation::Action onComplete) {
    // The strong reference keeps this object's memory valid across the await. The engine can still
    // destroy the screen meanwhile, which is why IsDestroyed is tested afterwards; in that case
    // onComplete is not called.
    auto self = Engine::StrongRef(this);
    if (header) {
        // Built on the first activation and reused later, so the choice between back and settings
        // is made once, from the stack as it is then.
        if (!headerSetup) {
            // Back while there is somewhere to go back to; otherwise the header's settings button,
            // so that back never leaves the scene empty.
            Zorbin::Navigation::Action back;
            if (HasBack()) {
                // The setup is owned by this screen and holds the callback, so a strong reference
                // in it would form a cycle and keep the screen alive.
                Engine::Ref<MainScreen> weak(this);
                back = [weak] {
                    if (auto screen = weak.Lock()) screen->Back();
                };
            }
            // With no assistant type and this screen alone on the stack, HasBack is false, `back`
            // stays empty and the settings button is shown.
            const bool settings = !back;
            headerSetup = std::make_shared<UI::Shell::HeaderSetup>(true, settings, std::move(back), 0.2f,
                                                                   Zorbin::Navigation::Action{},
                                                                   Zorbin::Navigation::Action{});
        }
        // Added once per stay on top: the setup is the last one while this screen is active.
        RemoveHeaderSetup();
        header->AddVisualSetup(headerSetup);
        headerSetupAdded = true;
    }
    // Undoes the deactivation at the end of BecomeInactive; it has to precede the fade for the
    // fade to be seen.
    GameObject().SetActive(true);
    if (fadeAnimation) co_await fadeAnimation->PlayAsync();
    if (IsDestroyed()) co_return;  // gone with its scene while fading
    // Input comes on only after the fade, so a half-visible screen takes no presses.
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(true);
    SetTabActive(true);
    StackScreen::OnBecameActive(std::move(onComplete));
}

void MainScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    BecomeInactive(std::move(onComplete)).Forget();
}

Async::Task<> MainScreen::BecomeInactive(Zorbin::Navigation::Action onComplete) {
    auto self = Engine::StrongRef(this);
    // The reverse order of BecomeActive: input goes off first, and the object is deactivated only
    // once the fade has finished.
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(false);
    SetTabActive(false);
    RemoveHeaderSetup();
    if (fadeAnimation) co_await fadeAnimation->PlayBackwardsAsync();
    if (IsDestroyed()) co_return;
    GameObject().SetActive(false);
    StackScreen::OnBecameInactive(std::move(onComplete));
}

void MainScreen::RemoveHeaderSetup() {
    // The flag makes repeated calls harmless: activation, deactivation and destruction all come
    // through here, and the setup is removed once per time it was added.
    if (header && headerSetupAdded) header->RemoveVisualSetup(headerSetup);
    headerSetupAdded = false;
}

void MainScreen::SetTabActive(bool active) {
    if (!_navigator) return;
    auto current = _navigator->Current();
    if (!current) return;
    // A current screen that is not a TabScreen is left alone.
    if (auto tab = current->GameObject().GetComponent<Main::TabScreen>()) {
        if (active)
            tab->OnNavigatorBecameActive();
        else
            tab->OnNavigatorBecameInactive();
    }
}

void MainScreen::ToggleButton(const ButtonRef& button) {
    // The old button is released before the new one is locked, so passing the same button twice
    // leaves it locked. The selected tab's button therefore cannot be pressed again.
    if (_activeButton) _activeButton->SetInteractable(true);
    _activeButton = button;
    if (_activeButton) _activeButton->SetInteractable(false);
}

bool MainScreen::HasBack() const {
    // With an assistant type, back works even when this screen is alone on the stack, because Back
    // replaces the screen instead of popping it.
    if (_assistantScreen.type) return true;
    auto navigator = Navigator();
    return navigator && navigator->StackSize() > 1;
}

// Tests the stack again rather than relying on HasBack, since the header keeps this callback while
// the stack may change.
void MainScreen::Back() {
    auto navigator = Navigator();
    if (!navigator) return;
    if (_assistantScreen.type)
        navigator->ReplaceWith(*_assistantScreen.type, {});
    else if (navigator->StackSize() > 1)
        navigator->Back();
}

void MainScreen::HomeClicked() {
    // The empty action means that returning home sends no analytics event.
    SwitchTab("CustomizationExit", "", homeButton, &MainScreen::ReplaceTabWithHome).Forget();
}
void MainScreen::MakeupClicked() {
    SwitchTab("MakeupOnHome", "makeup_opened", makeupButton, &MainScreen::ReplaceTabWithMakeUp).Forget();
}
void MainScreen::ClothesClicked() {
    SwitchTab("ClothOnHome", "accessories_opened", clothesButton_, &MainScreen::ReplaceTabWithClothes)
        .Forget();
}

// The three ReplaceTab methods use `_navigator` unchecked; SwitchTab tests it before calling them.
void MainScreen::ReplaceTabWithHome() {
    _navigator->ReplaceWith<HomeScreen>();
}
void MainScreen::ReplaceTabWithMakeUp() {
    _navigator->ReplaceWith<MakeUpScreen>();
}
void MainScreen::ReplaceTabWithClothes() {
    _navigator->ReplaceWith<ClothesScreen>();
}

// The parameters are taken by value because the callers forget the task and return while it may
// still be waiting for the ad. For makeup the order is: the "MakeupOnHome" interstitial, the
// "makeup_opened" event, the button's lock, then the new tab.
Async::Task<> MainScreen::SwitchTab(std::string placement, std::string analyticsAction, ButtonRef button,
                                    void (MainScreen::*open)()) {
    auto self = Engine::StrongRef(this);
    // The ad's outcome does not matter: the tab switches either way.
    if (adsMonetizationService) co_await adsMonetizationService->TryShowInterstitial(placement, false);
    if (analyticsService && !analyticsAction.empty())
        analyticsService->TrackEvent("customization", analyticsAction, nullptr, nullptr);
    ToggleButton(button);
    if (_navigator) (this->*open)();
}

}  // namespace UI::Navigation::Scenes::Main::Screens
