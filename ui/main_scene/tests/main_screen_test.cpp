// The main screen and its tabs, driven by taps on the drawn buttons through the event system.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "main_screen_test_world.h"
#include "ui/main_scene/tab_screens/available_tasks_marker.h"
#include "ui/main_scene/tab_screens/home_screen.h"
#include "ui/main_scene/tab_screens/part_buttons_tab.h"

namespace MainSceneTest {
namespace {

using Game::Customization::CustomizationType;
using ::testing::ElementsAre;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::ClothesScreen;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::MakeUpScreen;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen::HomeScreen;

// Tells screens apart by a component on the current screen's object; an empty stack gives false.
// Being a plain function, it can also be stored in TabCase as a pointer.
template <class T>
bool IsTop(const StackNavigator& navigator) {
    auto current = navigator.Current();
    return current && current->GameObject().GetComponent<T>();
}

class MainScreenFlow : public MainSceneWorld {
  protected:
    void SetUp() override { ComposeMainScene(); }
};

// The open tab's button is the one that cannot be pressed, so a tap cannot replace a tab with
// itself; the other two stay pressable.
TEST_F(MainScreenFlow, AppearingOpensHomeWithItsButtonNotPressable) {
    auto main = PushMainScreen();
    EXPECT_TRUE(main->IsAppeared());
    ASSERT_TRUE(main->TabsNavigator());
    EXPECT_TRUE(IsTop<HomeScreen>(*main->TabsNavigator()));
    EXPECT_FALSE(main->HomeButton()->Interactable());
    EXPECT_TRUE(main->MakeupButton()->Interactable());
    EXPECT_TRUE(main->ClothButton()->Interactable());
}

// One tab button with what a tap on it should leave behind. The button is fetched through a
// function because the main screen does not exist yet when the cases are built.
struct TabCase {
    const char* name;
    Engine::Ref<Engine::UI::Button> (*button)(const MainScreen&);
    bool (*isOpen)(const StackNavigator&);
    // The exact lists expected from a single tap; an empty list means that nothing may be
    // recorded.
    std::vector<std::string> placements;
    std::vector<std::string> events;
};

class TabButtons : public MainScreenFlow, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabButtons, AskTheAdsPolicyThenReplaceTheOpenTab) {
    const auto& c = GetParam();
    auto main = PushMainScreen();
    // From another tab, so that home is pressable too.
    Tap(main->ClothButton());
    // The tap on the clothes button has recorded its own placement and event, so both lists are
    // emptied to leave just those of the button under test.
    ads->placements.clear();
    analytics->events.clear();

    Tap(c.button(*main));
    EXPECT_TRUE(c.isOpen(*main->TabsNavigator()));
    // Still 1 after two tab changes: each tab replaces the one before it and nothing stays
    // underneath.
    EXPECT_EQ(main->TabsNavigator()->StackSize(), 1);
    EXPECT_EQ(ads->placements, c.placements);
    EXPECT_EQ(analytics->events, c.events);
    EXPECT_FALSE(c.button(*main)->Interactable()) << "the open tab's button";
}

// Clothes is missing here because the test body starts from that tab; the next test covers it.
// Going home asks for an ad under "CustomizationExit" but tracks no event, hence the empty last
// list.
INSTANTIATE_TEST_SUITE_P(, TabButtons,
                         ::testing::Values(TabCase{"Home",
                                                   [](const MainScreen& s) { return s.HomeButton(); },
                                                   &IsTop<HomeScreen>,
                                                   {"CustomizationExit"},
                                                   {}},
                                           TabCase{"Makeup",
                                                   [](const MainScreen& s) { return s.MakeupButton(); },
                                                   &IsTop<MakeUpScreen>,
                                                   {"MakeupOnHome"},
                                                   {"customization/makeup_opened"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenFlow, ClothesFromHomeThenHomeIsPressableAgain) {
    auto main = PushMainScreen();
    Tap(main->ClothButton());
    EXPECT_TRUE(IsTop<ClothesScreen>(*main->TabsNavigator()));
    EXPECT_THAT(ads->placements, ElementsAre("ClothOnHome"));
    EXPECT_THAT(analytics->events, ElementsAre("customization/accessories_opened"));
    // Home was not pressable while it was open, so this shows that its button is given back when
    // another tab takes over.
    EXPECT_TRUE(main->HomeButton()->Interactable());
    EXPECT_FALSE(main->ClothButton()->Interactable());
}

TEST_F(MainScreenFlow, ButtonsWithoutTheirScreensYetShowSoonAndDoNothing) {
    auto main = PushMainScreen();
    auto calendar = main->TabsNavigator()->Current()->GetComponent<HomeScreen>()->CalendarButton();
    EXPECT_FALSE(calendar->Interactable());
    EXPECT_TRUE(calendar->Transform().Find("Soon"));
    // Tapped before leaving the home tab, as the calendar button belongs to that tab's screen.
    Tap(calendar);
    Tap(main->MakeupButton());
    auto makeup = Engine::Ref<MakeUpScreen>(main->TabsNavigator()->Current()->GetComponent<MakeUpScreen>());
    // The two buttons of the main screen itself, joined below by those of the makeup tab's parts,
    // all held to the same checks.
    std::vector<Engine::Ref<Engine::UI::Button>> soon{main->CameraButton(), main->SlotsButton()};
    for (auto type : MakeUpScreen::Parts) soon.push_back(makeup->GetButtonByType(type));
    for (const auto& button : soon) {
        EXPECT_FALSE(button->Interactable()) << button->GameObject().Name();
        EXPECT_TRUE(button->Transform().Find("Soon")) << button->GameObject().Name();
        Tap(button);
    }
    EXPECT_EQ(scene->StackSize(), 1);
    EXPECT_EQ(root->StackSize(), 0);
    // The one placement comes from opening the makeup tab above. The taps on the unavailable
    // buttons added none, just as they left both stacks unchanged.
    EXPECT_THAT(ads->placements, ElementsAre("MakeupOnHome"));
}

// Once the tasks screen is there to open.
TEST_F(MainScreenFlow, TheCalendarOpensTheTasksOnTheRootStack) {
    auto main = PushMainScreen();
    auto home = main->TabsNavigator()->Current()->GetComponent<HomeScreen>();
    // The button starts out not pressable, so it is switched on by hand to reach the listener that
    // HomeScreen added in Awake.
    home->CalendarButton()->SetInteractable(true);
    Tap(home->CalendarButton());
    EXPECT_TRUE(IsTop<Game::Orders::OrdersScreen>(*root));
}

TEST_F(MainScreenFlow, EachTabHasTheButtonsOfItsOwnParts) {
    auto main = PushMainScreen();
    Tap(main->MakeupButton());
    auto makeup = main->TabsNavigator()->Current()->GetComponent<MakeUpScreen>();
    for (auto type : MakeUpScreen::Parts) EXPECT_TRUE(makeup->GetButtonByType(type));
    // Types that are not among the makeup tab's parts have to throw, not return an empty button.
    // GetButtonByType throws ArgumentOutOfRangeException, which is matched here as an
    // ArgumentException.
    for (auto type : {CustomizationType::Chin, CustomizationType::None, CustomizationType::Hat})
        EXPECT_THROW(makeup->GetButtonByType(type), System::ArgumentException);
    Tap(main->ClothButton());
    auto clothes = main->TabsNavigator()->Current()->GetComponent<ClothesScreen>();
    for (auto type : ClothesScreen::Parts) EXPECT_TRUE(clothes->GetButtonByType(type));
    EXPECT_THROW(clothes->GetButtonByType(CustomizationType::Eyes), System::ArgumentException);
}

// The header's back bar belongs to the main screen only while it is active, however often it
// became active: covered, it is not shown; gone, it is not shown.
TEST_F(MainScreenFlow, TheHeaderSetupDoesNotPileUpWithActivations) {
    // Gives the main screen something to go back to. As the first screen on this scene it would
    // offer the settings instead, as the next test shows.
    scene->Push<ShellTest::CoverScreen>();
    PushMainScreen();
    // Three rounds, because a setup repeated on each activation but undone once would leave the
    // bar showing over the cover from the second round on.
    for (int visit = 0; visit < 3; ++visit) {
        EXPECT_TRUE(HeaderShowsBack()) << visit;
        scene->Push<ShellTest::CoverScreen>();
        loop.RunFor(0.3);
        EXPECT_FALSE(HeaderShowsBack()) << visit;
        scene->Pop();
        loop.RunFor(0.3);
    }
    // Back takes the main screen away for good, which checks the other way of leaving: the cover
    // comes up and the bar goes with the main screen.
    ui.Tap(header->BackButton());
    loop.RunFor(0.3);
    EXPECT_TRUE(IsTop<ShellTest::CoverScreen>(*scene));
    EXPECT_FALSE(HeaderShowsBack());
}

TEST_F(MainScreenFlow, FirstOnTheSceneItsHeaderOffersTheSettingsInsteadOfBack) {
    PushMainScreen();
    EXPECT_FALSE(HeaderShowsBack());
    ui.Tap(header->SettingsButton());
    loop.RunFor(0.3);
    EXPECT_TRUE(IsTop<UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenBase>(*root));
    // The settings went on the root stack, so the main screen is still alone on the scene's stack.
    EXPECT_EQ(scene->StackSize(), 1);
}

// Runs the main screen against a tab navigator that lives in the project container, so tabs opened
// during one visit could still be there at the next.
class OutlivingTabs : public MainSceneWorld {
  protected:
    void SetUp() override { ComposeMainScene(/*outlivingTabs=*/true); }
};

TEST_F(OutlivingTabs, EveryAppearanceLeavesOneHomeTab) {
    auto tabs = app.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::MainSceneTabs);
    for (int visit = 0; visit < 3; ++visit) {
        auto main = PushMainScreen();
        // Checks first that the screen uses the shared navigator and has not made one of its own;
        // otherwise the counts below would prove nothing.
        EXPECT_EQ(main->TabsNavigator(), tabs);
        EXPECT_EQ(tabs->StackSize(), 1) << visit;
        EXPECT_TRUE(IsTop<HomeScreen>(*tabs)) << visit;
        // Leaves with the makeup tab open, so the next visit starts from a leftover tab. If that
        // tab stayed, the size would be 2 on the second visit.
        Tap(main->MakeupButton());
        scene->Pop();
        loop.RunFor(0.3);
    }
}

}  // namespace
}  // namespace MainSceneTest

namespace MainSceneTest {
namespace {

// Each appearance puts the scene's camera back on its default framing, on top of what the screen
// it replaces left.
TEST_F(MainScreenFlow, AppearingFramesTheCameraOnItsDefault) {
    PushMainScreen();
    // The order matters: the earlier framing is taken off before the new one goes on. The recorder
    // writes the keypoint as its enum value, so "push 0" is the keypoint numbered 0.
    EXPECT_THAT(cameraAdjuster->calls, ElementsAre("pop", "push 0"));
}

// The screen fades in as it becomes active and, covered, fades out before its object goes off.
TEST_F(MainScreenFlow, ItFadesInWhenActiveAndOutWhenCovered) {
    auto main = PushMainScreen();
    auto group = main->GetComponent<Engine::UI::CanvasGroup>();
    ASSERT_TRUE(group);
    // PushMainScreen has already run the loop for 0.3 seconds, so the fade in is expected to be
    // complete.
    EXPECT_EQ(group->Alpha(), 1);
    scene->Push<ShellTest::CoverScreen>();
    // A single frame, short enough to catch the screen in the middle of its fade; an object
    // switched off at once would fail the next check.
    loop.RunFrame();
    EXPECT_TRUE(main->GameObject().ActiveSelf()) << "still fading";
    loop.RunFor(0.3);
    EXPECT_FALSE(main->GameObject().ActiveSelf());
    EXPECT_LT(group->Alpha(), 0.01f);
}

using Game::Services::GameTasks::GameTask;
using Game::Services::GameTasks::GameTaskList;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen::AvailableTasksMarker;

// Works only while home is the open tab, since it looks for the marker below the calendar button
// of the current tab.
Engine::Ref<AvailableTasksMarker> MarkerOf(const MainScreen& main) {
    auto home = main.TabsNavigator()->Current()->GetComponent<HomeScreen>();
    return home->CalendarButton()->GetComponentInChildren<AvailableTasksMarker>();
}

// Each flag says whether that task is completed, so Tasks({true, false}) makes one finished task
// and one open task.
GameTaskList Tasks(std::initializer_list<bool> completed) {
    GameTaskList list;
    for (bool done : completed) list.push_back(std::make_shared<GameTask>(done));
    return list;
}

// The two task lists the service reports, and whether the badge should be on for them.
struct MarkerCase {
    const char* name;
    GameTaskList tasks, premiumTasks;
    bool on;
};

class TasksMarker : public MainScreenFlow, public ::testing::WithParamInterface<MarkerCase> {};

// A second after the home tab opens the badge shows (faded in and pulsing) while any task is open.
TEST_P(TasksMarker, ShowsWhileATaskIsOpen) {
    // Set before the screen is pushed, because the marker starts its flow when the home tab wakes
    // and reads the lists just once.
    tasks->tasks = GetParam().tasks;
    tasks->premiumTasks = GetParam().premiumTasks;
    auto main = PushMainScreen();
    auto marker = MarkerOf(*main);
    ASSERT_TRUE(marker);
    auto badge = marker->GetComponent<Engine::UI::CanvasGroup>();
    auto pulse = marker->GetComponent<UI::Animations::ComponentScaleAnimation>();
    // With the 0.3 seconds from PushMainScreen this makes 1.8. The marker decides after 1 second,
    // which leaves about 0.8 for the fade to reach its exact end value.
    loop.RunFor(1.5);
    EXPECT_EQ(marker->IsOn(), GetParam().on);
    EXPECT_EQ(badge->Alpha(), GetParam().on ? 1 : 0);
    EXPECT_EQ(pulse->Enabled(), GetParam().on);
}

// The open task is tried in each list in turn while the other holds a finished one, so a marker
// that looked at a single list would fail one of the last two cases.
INSTANTIATE_TEST_SUITE_P(
    , TasksMarker,
    ::testing::Values(MarkerCase{"NoTasks", {}, {}, false},
                      MarkerCase{"AllDone", Tasks({true, true}), Tasks({true}), false},
                      MarkerCase{"OneOpenTask", Tasks({true, false}), Tasks({true}), true},
                      MarkerCase{"OneOpenPremiumTask", Tasks({true}), Tasks({false}), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenFlow, TheTasksMarkerWaitsForTheTaskServiceThenASecond) {
    tasks->initialized = false;
    tasks->tasks = Tasks({false});
    auto main = PushMainScreen();
    auto marker = MarkerOf(*main);
    // Three times the marker's delay, yet it stays off although a task is open: the delay starts
    // only once the service is initialised.
    loop.RunFor(3);
    EXPECT_FALSE(marker->IsOn());
    tasks->initialized = true;
    // 0.8 seconds after initialisation is still inside the 1 second delay; the next 0.4 bring it
    // to 1.2 and past it.
    loop.RunFor(0.8);
    EXPECT_FALSE(marker->IsOn());
    loop.RunFor(0.4);
    EXPECT_TRUE(marker->IsOn());
}

}  // namespace
}  // namespace MainSceneTest
