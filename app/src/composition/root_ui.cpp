/*
 * Builds the app's root canvas and registers the installers that belong to it with the project
 * context. Each navigator gets its own rectangle under the canvas, filled with its screen
 * templates, and the header and debug panels follow. The order of these steps is also the stacking
 * order, so moving a call changes what covers what. The canvas reference is the only state kept
 * between calls; Build and the destructor both go through Destroy to drop an earlier one.
 */
#include "app/composition/root_ui.h"

#include <string>
#include <utility>

#include "app/composition/debug_panels.h"
#include "assistant_screen/offers/offers_templates.h"
#include "assistant_screen/questionnaire/questionnaire_templates.h"
#include "di/container.h"
#include "di/injection.h"
#include "engine/objects/destroy.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/objects.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/scene_registry.h"
#include "engine/ui/raycaster.h"
#include "orders/presenter_screen.h"
#include "profile/screens/account_screen_templates.h"
#include "ui/modals/modal_templates.h"
#include "ui/modals/network_alerts_navigator.h"
#include "ui/modals/rate_us/rate_us_templates.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/settings/settings_templates.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/age_check/age_check_templates.h"
#include "ui/shell/developer_tools/developer_tools_service.h"
#include "ui/shell/header/header_installer.h"
#include "ui/shell/shell_templates.h"

namespace App {

namespace {

using Zorbin::Navigation::QueueNavigatorInstaller;
using Zorbin::Navigation::ScreenTemplate;
using Zorbin::Navigation::StackNavigatorInstaller;

// Drawn in this order, so later navigators' screens lie above earlier ones'.
template <class TInstaller>
void AddNavigator(Di::Context& project, Engine::Transform& canvas, const char* id,
                  std::vector<ScreenTemplate> templates) {
    auto object = Engine::GameObject::CreateRect(id, canvas);
    auto& rect = static_cast<Engine::RectTransform&>(object->Transform());
    // Anchors at opposite corners with no size delta stretch the rectangle over its parent: on a
    // 1000 by 600 canvas it is 1000 by 600, and it follows when the canvas is resized.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto installer = object->AddComponent<TInstaller>();
    // The id and the templates are set before the installer is handed to the context, so it is
    // complete whenever the context runs it.
    installer->SetNavigatorId(id);
    installer->Settings().ScreensPrefabs = std::move(templates);
    project.AddInstaller(installer.Lock());
}

}  // namespace

RootUi::~RootUi() {
    Destroy();
}

void RootUi::Destroy() {
    // Immediate destruction means the old canvas is gone before Build creates the next one.
    // Clearing the reference afterwards makes a repeated call do nothing.
    if (_canvas) Engine::DestroyImmediate(_canvas->GameObject());
    _canvas = {};
}

void RootUi::Build(Di::Context& project) {
    Destroy();
    auto canvasObject = Engine::GameObject::Create("RootCanvas");
    // Keeps the canvas when scenes are loaded; without a current registry this step is skipped.
    if (auto* scenes = Engine::SceneRegistry::Current()) scenes->DontDestroyOnLoad(*canvasObject);
    canvasObject->AddComponent<Engine::RectTransform>();
    _canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    UI::Shell::Templates::ScaleWithScreen(*canvasObject);
    canvasObject->AddComponent<Engine::UI::GraphicRaycaster>();
    auto& canvas = canvasObject->Transform();

    namespace Shell = UI::Shell::Templates;
    using UI::NavigatorsIds;
    // The lowest layer: the ordinary screens, which the offers, overlays, modals and alerts added
    // below can cover.
    AddNavigator<StackNavigatorInstaller>(
        project, canvas, NavigatorsIds::RootScreens,
        {Shell::BootstrapUIScreen(), Shell::MoobleScreen(),
         UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenTemplate(),
         // The rewards' presentation, pushed by a rewarded video's grant among others.
         Zorbin::Navigation::MakeScreenTemplate<Game::Orders::PresenterScreen>("Root/Presenter")});
    AddNavigator<StackNavigatorInstaller>(
        project, canvas, NavigatorsIds::RootOffers,
        {UI::Navigation::Screens::TokensOffer::Templates::TokensOfferScreen()});
    AddNavigator<StackNavigatorInstaller>(project, canvas, NavigatorsIds::OverlayScreens,
                                          {UI::OnBoarding::Templates::OnBoardingScreen()});
    AddNavigator<StackNavigatorInstaller>(project, canvas, NavigatorsIds::RootStackModals,
                                          UI::Auth::Templates::AccountScreens());
    // Modals and alerts use queue navigators, unlike the four stack navigators above.
    AddNavigator<QueueNavigatorInstaller>(
        project, canvas, NavigatorsIds::RootModals,
        {UI::Root::Templates::PermissionRequestModal(), Shell::SkipTutorialModal(),
         Shell::DiscardVideoModal(), UI::Root::Templates::RateUsModal(),
         UI::Navigation::Scenes::Main::Screens::SettingsScreen::DeletePersonalizationModalCheckTemplate()});
    // Last of the navigators, so an alert such as the loader or a network failure lies above an
    // open modal.
    AddNavigator<QueueNavigatorInstaller>(
        project, canvas, NavigatorsIds::AlertsNavigator,
        {UI::Root::Templates::NetworkAlert(), Shell::LoaderAlert(), UI::Root::Templates::StartUpFailedAlert(),
         Shell::AgeCheckAlert()});
    project.AddInstaller<UI::Root::AlertsNavigator::NetworkAlertInstaller>();
    project.AddInstaller<UI::Shell::AgeCheck::AgeCheckInstaller>();
    project.AddInstaller<Utils::DeveloperTools::DeveloperToolsInstaller>();

    // Above the navigators' screens.
    auto header = Engine::Instantiate(Shell::Header(), canvas);
    project.AddInstaller(header->GetComponent<UI::Shell::HeaderInstaller>().Lock());
    // The header is instantiated directly rather than through the container, so its components are
    // injected by hand. That waits for the late bindings, where the container is at hand. Passing
    // true includes inactive children, which would otherwise be left without their dependencies.
    Engine::Ref<Engine::GameObject> headerObject = header;
    project.AddLateBindings([headerObject](Di::Container& container) {
        auto inject = Di::InjectFrom(container.shared_from_this());
        for (auto& component : headerObject->GetComponentsInChildren<Engine::Component>(true))
            inject(*component);
    });
    // Kept after the header, so whatever this adds to the canvas is stacked above it.
    AddDebugPanels(project, canvas);
}

}  // namespace App
