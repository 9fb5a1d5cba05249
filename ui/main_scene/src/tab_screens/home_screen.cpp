/*
 * Connects the home tab's calendar button to the orders screen and shifts the panel on tablets.
 * SetFields has to come before Awake, which reads the button and the panel and skips whichever is
 * missing.
 */
#include "ui/main_scene/tab_screens/home_screen.h"

#include "orders/orders_screen.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/utils/tablet_detector.h"

namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen {

void HomeScreen::SetFields(Engine::Ref<Engine::UI::Button> calendar, Engine::Ref<Engine::RectTransform> panel,
                           Engine::Vector2 tabletOffset) {
    calendarButton = std::move(calendar);
    panelRect = std::move(panel);
    tabletPanelOffset = tabletOffset;
}

void HomeScreen::Inject(Di::Container& container) {
    TabScreen::Inject(container);
    _rootNavigator =
        container.TryResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens);
}

void HomeScreen::Awake() {
    TabScreen::Awake();
    if (calendarButton) calendarButton->OnClick().AddListener({this, &HomeScreen::OpenOrders});
    if (panelRect && ::Utils::TabletDetector::IsTablet()) panelRect->SetAnchoredPosition(tabletPanelOffset);
}

void HomeScreen::OnDestroy() {
    // The same object and method pair as in Awake identifies the listener to remove.
    if (calendarButton) calendarButton->OnClick().RemoveListener({this, &HomeScreen::OpenOrders});
}

void HomeScreen::OpenOrders() {
    // The orders go on the root stack, not among the tabs. The navigator is locked anew for each
    // tap, and a tap does nothing if it is gone.
    if (auto root = _rootNavigator.lock()) root->Push<Game::Orders::OrdersScreen>();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen
