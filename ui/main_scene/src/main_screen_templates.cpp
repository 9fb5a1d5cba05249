/*
 * Draws the main screen and its three tabs in code, as templates that pair an address with a
 * function filling in a new screen. Shared helpers make the labelled buttons, the fades and the
 * panel's growth, and PartsTab lays out both part tabs from a list of names. Each builder creates
 * its objects first and then hands them to the screen through its setters. The main screen's
 * template nests the tab templates in the settings of its tab navigator.
 */
#include "ui/main_scene/main_screen_templates.h"

#include <array>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/raycaster.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/main_scene/main_screen.h"
#include "ui/main_scene/tab_screens/available_tasks_marker.h"
#include "ui/main_scene/tab_screens/home_screen.h"
#include "ui/main_scene/tab_screens/part_buttons_tab.h"
#include "ui/navigation/navigator_ids.h"

namespace UI::Navigation::Scenes::Main::Screens::Templates {
namespace {

namespace Layout = UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;
using Layout::Area;

constexpr float kBarHeight = 300;
constexpr float kTabPanelHeight = 700;

// A strip as wide as its parent, pivoted on its lower edge, so `bottom` is the gap between that
// edge and the parent's.
Area BottomStrip(float height, float bottom = 0) {
    return {{0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {0, height}};
}

// A round button with a word under it; a button without a screen behind it yet is tagged "Soon"
// and not pressable.
Engine::Ref<Engine::UI::Button> LabelledButton(const std::string& name, Engine::Transform& parent,
                                               Engine::Vector2 centre, const std::string& label,
                                               std::string_view icon, bool soon) {
    // The slot's parts are placed from its centre: the button sits 35 above it and the 60-high
    // caption 90 below. The caption thus reaches down to -120, just inside the slot's edge at
    // -125.
    auto slot = Layout::Rect(name + "Slot", parent, Layout::Centered({200, 250}, centre));
    auto button =
        Layout::Button(name, *slot, Layout::Centered({Kit::RoundButtonSize, Kit::RoundButtonSize}, {0, 35}));
    // Has to run before the icon test below, which looks up the "Icon" child that this call makes.
    Kit::MakeRoundButton(*button, icon);
    if (icon.empty()) {
        // No icon of the kit fits: the word's first letter stands in for it.
        button->Transform().Find("Icon")->GameObject().SetActive(false);
        // Takes one byte, so "Home" gives "H"; a label used without an icon must start with a
        // single-byte character.
        auto initial = Kit::Title("Initial", button->Transform(), Layout::Stretched(), label.substr(0, 1));
        initial->SetColor(Kit::Palette::Icon);
    }
    auto caption = Kit::Message("Label", *slot, Layout::Centered({200, 60}, {0, -90}), label);
    caption->SetFontSize(36);
    caption->SetColor(Kit::Palette::Ink);
    if (soon) {
        // In the main screen's bar this lasts, because ToggleButton is handed only the home,
        // makeup and clothes buttons.
        button->SetInteractable(false);
        auto tag = Layout::Image("Soon", button->Transform(), Layout::Centered({130, 52}, {0, 78}));
        tag->SetColor(Kit::Palette::Icon);
        auto text = Kit::Message("Text", tag->Transform(), Layout::Stretched(), "Soon");
        text->SetFontSize(30);
        text->SetColor(Kit::Palette::OnPrimary);
    }
    return button;
}

namespace Animations = UI::Animations;

// The screen's whole view fades; `playOnEnable` leaves the play to the screen when false.
Engine::Ref<Animations::ComponentFadeAnimation> Fade(Engine::Component& screen, bool playOnEnable) {
    auto& object = screen.GameObject();
    // The fade works on the group's alpha, and a group already on the object is reused rather than
    // doubled.
    if (!object.GetComponent<Engine::UI::CanvasGroup>()) object.AddComponent<Engine::UI::CanvasGroup>();
    auto fade = object.AddComponent<Animations::ComponentFadeAnimation>();
    // The tabs pass true. The main screen passes false because BecomeActive plays the fade itself
    // and waits for it; playing on enable as well would start it twice.
    fade->activateOnEnable = playOnEnable;
    fade->duration = 0.2f;
    fade->ease = Tween::Ease::OutQuad;
    return fade;
}

// A tab's panel grows into place a little as the tab opens.
Engine::Ref<Animations::ComponentScaleAnimation> Grow(Engine::Transform& panel) {
    auto scale = panel.GameObject().AddComponent<Animations::ComponentScaleAnimation>();
    scale->fromScale = 0.9f;
    // Slightly longer than the 0.2 s fade, so the panel is fully opaque shortly before it stops
    // growing.
    scale->duration = 0.25f;
    return scale;
}

// A badge on the calendar's lower corner (its top carries the "Soon" tag for now), hidden until the marker
// finds an open task; then it pulses.
void AddTasksMarker(Engine::Transform& button) {
    auto badge = Layout::Image("AvailableTasksMarker", button, Layout::Centered({64, 64}, {66, -46}));
    badge->SetSprite(Kit::Sprite("IconButton"));
    badge->SetColor({0.957f, 0.361f, 0.459f, 1});
    // Keeps the badge from catching presses meant for the button under it.
    badge->SetRaycastTarget(false);
    auto mark = Kit::Title("Text", badge->Transform(), Layout::Stretched(), "!");
    mark->SetColor(Kit::Palette::OnPrimary);
    mark->SetFontSize(44);
    auto& object = badge->GameObject();
    // Hidden through its alpha while the object stays active, so the marker on it can still run
    // and fade it in later.
    object.AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0);
    auto fade = object.AddComponent<Animations::ComponentFadeAnimation>();
    fade->activateOnEnable = false;
    fade->duration = 0.25f;
    fade->ease = Tween::Ease::OutQuad;
    auto pulse = object.AddComponent<Animations::ComponentScaleAnimation>();
    // One swell from 1 to 1.15 takes 0.6 s and Yoyo plays it back, so a full beat lasts 1.2 s; -1
    // repeats it without end.
    pulse->fromScale = 1;
    pulse->toScale = 1.15f;
    pulse->duration = 0.6f;
    pulse->ease = Tween::Ease::InOutSine;
    pulse->loops = -1;
    pulse->loopType = Tween::LoopType::Yoyo;
    // The pulse plays while enabled, so it stays off until the marker turns it on.
    pulse->SetEnabled(false);
    // Comes last because the marker needs both animations made above.
    object.AddComponent<Main::TabScreens::HomeScreen::AvailableTasksMarker>()->SetAnimations(fade, pulse);
}

// The names serve both as object names and as captions. Their order must match the Parts array of
// TTab, because SetButtons pairs buttons with parts by position.
template <class TTab>
Zorbin::Navigation::ScreenTemplate PartsTab(const char* address, const std::string& title,
                                            const std::array<const char*, 6>& names) {
    // The builder runs after this function has returned, so it holds copies of the title and the
    // array. The names themselves are bare pointers and must outlive the template, as string
    // literals do.
    return Zorbin::Navigation::MakeScreenTemplate<TTab>(address, [title, names](TTab& screen) {
        auto& root = Layout::MakeInteractive(screen);
        // The panel's lower edge lies at 280 while the bar is 300 high, so 20 units overlap and no
        // gap shows between them.
        auto panel = Layout::Image("Panel", root, BottomStrip(kTabPanelHeight, kBarHeight - 20));
        Kit::MakePanel(*panel);
        Kit::Title("Title", panel->Transform(), Layout::TopStrip(110), title);
        std::array<Engine::Ref<Engine::UI::Button>, 6> buttons;
        for (int i = 0; i < 6; ++i) {
            // The remainder picks one of three columns and the integer division one of two rows: i
            // = 4 gives column 1, row 1, so x = 0 and y = -170. With slots 250 high, the grid
            // spans from 235 above the panel's centre to 295 below it, inside the panel's 350
            // either way.
            const float x = -340.f + 340.f * static_cast<float>(i % 3);
            const float y = 110.f - 280.f * static_cast<float>(i / 3);
            buttons[i] = LabelledButton(names[i], panel->Transform(), {x, y}, names[i], "", /*soon=*/true);
        }
        screen.SetButtons(buttons);
        screen.SetAnimations(Fade(screen, true), Grow(panel->Transform()));
    });
}

}  // namespace

Zorbin::Navigation::ScreenTemplate MainScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<Screens::MainScreen>(
        "Screens/MainScreen", [](Screens::MainScreen& screen) {
            auto& root = Layout::MakeInteractive(screen);
            // Created before the bar, so that the bar, a later sibling, is drawn over the tabs'
            // lower edge.
            auto tabs = Layout::Rect("Tabs", root, Layout::Stretched());
            auto tabsArea = tabs->GameObject().AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
            // The same id that MainScreen::Inject looks up first, before it installs this area
            // itself.
            tabsArea->SetNavigatorId(UI::NavigatorsIds::MainSceneTabs);
            // MainScreen opens its tabs by type, so each tab it can switch to needs its template
            // in this list.
            tabsArea->Settings().ScreensPrefabs = {Templates::HomeScreen(), Templates::MakeUpScreen(),
                                                   Templates::ClothesScreen()};
            screen.SetTabsArea(tabsArea);
            screen.SetFadeAnimation(Fade(screen, false));

            // The five slots below are 200 wide and 210 apart, which leaves gaps of 10 and makes
            // the row 1040 wide, from -520 to 520.
            auto bar = Layout::Image("ButtonPanel", root, BottomStrip(kBarHeight));
            bar->SetColor(Kit::Palette::Cream);
            auto& barRect = bar->Transform();
            // OnAppear switches this panel back on. The buttons below are placed by explicit
            // centres, so it does not matter that C++ leaves the order in which call arguments are
            // evaluated open.
            screen.SetButtonPanel(bar->GetComponent<Engine::RectTransform>());
            // The slots and the camera's scene come later; their buttons say so.
            screen.SetBarButtons(
                LabelledButton("HomeButton", barRect, {-420, 0}, "Home", "", false),
                LabelledButton("MakeupButton", barRect, {-210, 0}, "Makeup", "", false),
                LabelledButton("ClothesButton", barRect, {0, 0}, "Clothes", "", false),
                LabelledButton("CameraButton", barRect, {210, 0}, "Camera", "IconCamera", true),
                LabelledButton("SlotsButton", barRect, {420, 0}, "Slots", "", true));
        });
}

Zorbin::Navigation::ScreenTemplate HomeScreen() {
    using Home = Main::TabScreens::HomeScreen::HomeScreen;
    return Zorbin::Navigation::MakeScreenTemplate<Home>("Screens/Main/HomeScreen", [](Home& screen) {
        auto& root = Layout::MakeInteractive(screen);
        auto panel = Layout::Rect("Panel", root, Layout::TopRight({40, 260}, {240, 280}));
        // The tasks screen comes with the orders.
        auto calendar = LabelledButton("CalendarButton", *panel, {0, 0}, "Tasks", "", true);
        // As a child of the button, the badge moves, grows and fades with the tab's panel.
        AddTasksMarker(calendar->Transform());
        // No tablet offset is given, so the default of SetFields applies.
        screen.SetFields(calendar, panel);
        screen.SetAnimations(Fade(screen, true), Grow(*panel));
    });
}

Zorbin::Navigation::ScreenTemplate MakeUpScreen() {
    // In the order of MakeUpScreen::Parts: "Liner", the fourth name, captions EyeLine.
    return PartsTab<Main::TabScreens::MakeUpScreen>("Screens/Main/MakeUpScreen", "Makeup",
                                                    {"Eyes", "Lips", "Brows", "Liner", "Teeth", "Body"});
}

Zorbin::Navigation::ScreenTemplate ClothesScreen() {
    // In the order of ClothesScreen::Parts: "Bling" captions Accessory and "Tache" captions
    // Mustache. Changing one list means changing the other.
    return PartsTab<Main::TabScreens::ClothesScreen>("Screens/Main/ClothesScreen", "Clothes",
                                                     {"Hat", "Nose", "Bling", "Hair", "Tache", "Beard"});
}

}  // namespace UI::Navigation::Scenes::Main::Screens::Templates
