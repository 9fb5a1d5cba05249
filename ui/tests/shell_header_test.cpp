// The header bar choosing and applying its setup, driven by taps through the event system.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "shell_test_world.h"
#include "ui/settings/settings_screen_base.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_installer.h"
#include "ui/shell/header/header_offset_provider.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"

namespace ShellTest {
namespace {

using ::testing::ElementsAre;
using UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenBase;
using UI::Shell::BootstrapUIScreen;
using UI::Shell::Header;
using UI::Shell::HeaderSetup;
using UI::Shell::HeaderSetupPtr;

// Drives a header bar placed directly on the canvas. Tests hand it setups, call Settle so that its
// poll and fades can finish, and compare Shown with the expected parts. Actions made by Record
// write to the log, which shows the handlers that ran and their order, while updates counts the
// setups applied since the constructor ended.
class HeaderBar : public ShellWorld {
  protected:
    // The order matters. The header is created in the first callback because its installer is a
    // component on that object; its components are injected in the second, where the container can
    // be used.
    HeaderBar() {
        Compose(
            [this](Di::Context& context) {
                // The root UI's header sits above the navigators' screens.
                auto object = Engine::Instantiate(UI::Shell::Templates::Header(), canvas->Transform());
                header = object->GetComponent<Header>();
                context.AddInstaller(object->GetComponent<UI::Shell::HeaderInstaller>().Lock());
            },
            [this] {
                auto inject = Di::InjectFrom(app.ContainerPtr());
                for (auto& component : header->GameObject().GetComponentsInChildren<Engine::Component>(true))
                    inject(*component);
            });
        // Listening starts before the first Settle, so the bar's initial selection is counted and
        // checked. The counter then goes back to 0, and tests see their own changes alone.
        header->HeaderUpdated().AddListener([this] { ++updates; });
        Settle();
        EXPECT_EQ(updates, 1) << "the first selection, when the bar starts";
        updates = 0;
    }

    // Past a selection's poll and its 0.2 s fades.
    void Settle() { loop.RunFor(0.3); }

    // The 0.2 s passed here has to stay below the 0.3 s that Settle runs, or Shown would look at
    // buttons still fading.
    static HeaderSetupPtr Setup(bool headerEnabled, bool settings, Action close = {}, Action open = {},
                                Action closed = {}) {
        return std::make_shared<HeaderSetup>(headerEnabled, settings, std::move(close), 0.2f, std::move(open),
                                             std::move(closed));
    }
    // The action holds a pointer to the fixture, so it must not run after the test has ended.
    Action Record(std::string what) {
        return [this, what = std::move(what)] { log.push_back(what); };
    }

    // "bar", "back", "settings": what is shown.
    std::vector<std::string> Shown() const {
        // The parts are added in a fixed order, bar, back, settings, which the ElementsAre checks
        // rely on.
        std::vector<std::string> shown;
        if (header->Container()->GameObject().ActiveSelf()) shown.push_back("bar");
        // A button counts once it is active and fully opaque; one in mid-fade is left out. Its own
        // active flag is read, not the bar's, so "back" can be listed while the bar is hidden.
        auto visible = [](const Header::FadingButtonRef& button) {
            auto group = button->GetComponent<Engine::UI::CanvasGroup>();
            return button->GameObject().ActiveSelf() && group->Alpha() == 1;
        };
        if (visible(header->BackButton())) shown.push_back("back");
        if (visible(header->SettingsButton())) shown.push_back("settings");
        return shown;
    }

    Engine::Ref<Header> header;
    std::vector<std::string> log;
    int updates = 0;
};

TEST_F(HeaderBar, WithNothingToShowTheDefaultHidesTheBar) {
    EXPECT_THAT(Shown(), ElementsAre("back"));
    EXPECT_EQ(root->StackSize(), 0);
}

struct ButtonRuleCase {
    const char* name;
    bool settingsButtonEnabled;
    bool withCloseHandler;
    // The one button expected beside the bar; a second visible button would make the list too long
    // and fail the test.
    const char* shownButton;
    friend void PrintTo(const ButtonRuleCase& c, std::ostream* os) { *os << c.name; }
};

class HeaderButtonRule : public HeaderBar, public ::testing::WithParamInterface<ButtonRuleCase> {};

TEST_P(HeaderButtonRule, NeverShowsBothButtons) {
    const auto& c = GetParam();
    // Adding a setup changes nothing by itself. The check right after it still sees the default,
    // and the new setup is applied during Settle, in a single update.
    header->AddVisualSetup(
        Setup(true, c.settingsButtonEnabled, c.withCloseHandler ? Record("close") : Action{}));
    EXPECT_THAT(Shown(), ElementsAre("back")) << "noticed at the next poll";
    Settle();
    EXPECT_THAT(Shown(), ElementsAre("bar", c.shownButton));
    EXPECT_EQ(updates, 1);
}

// Settings shows in one row out of four: enabled and without a close handler. A close handler
// takes the place over, and with neither the back button is the fallback.
INSTANTIATE_TEST_SUITE_P(Setups, HeaderButtonRule,
                         ::testing::Values(ButtonRuleCase{"Settings", true, false, "settings"},
                                           ButtonRuleCase{"SettingsAndClose", true, true, "back"},
                                           ButtonRuleCase{"Close", false, true, "back"},
                                           ButtonRuleCase{"Neither", false, false, "back"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderBar, ATopScreenThatProvidesASetupWinsOverTheCustomOnes) {
    auto custom = Setup(true, true);
    // Added once and not again: the setup stays in the list under the splash and takes effect
    // again after the pop.
    header->AddVisualSetup(custom);
    Settle();
    root->Push<BootstrapUIScreen>();
    Settle();
    EXPECT_THAT(Shown(), ElementsAre("back")) << "the splash hides the bar";
    root->Pop();
    Settle();
    EXPECT_THAT(Shown(), ElementsAre("bar", "settings"));
}

TEST_F(HeaderBar, OnlyTheLastCustomSetupCounts) {
    // Two separate objects, so the header can tell them apart by identity.
    auto settings = Setup(true, true), plain = Setup(true, false);
    header->AddVisualSetup(settings);
    header->AddVisualSetup(plain);
    header->AddVisualSetup(plain);
    Settle();
    EXPECT_THAT(Shown(), ElementsAre("bar", "back"));
    const int applied = updates;

    // Traced: the list is settings, plain, plain. Removing plain takes away one entry and leaves
    // settings, plain; removing settings leaves plain. The last entry is the same object
    // throughout, so nothing is applied again. The final removal empties the list.
    header->RemoveVisualSetup(plain);
    header->RemoveVisualSetup(settings);  // not the last entry
    Settle();
    EXPECT_EQ(updates, applied) << "the last entry is still the same object";
    EXPECT_THAT(Shown(), ElementsAre("bar", "back"));

    header->RemoveVisualSetup(plain);
    Settle();
    EXPECT_THAT(Shown(), ElementsAre("back")) << "an emptied list gives the default";
}

TEST_F(HeaderBar, PausedBindingsIgnoreNewSetupsButNotTheRootStack) {
    header->PauseBindings();
    header->AddVisualSetup(Setup(true, true));
    Settle();
    EXPECT_THAT(Shown(), ElementsAre("back"));
    // The push makes the header select again despite the pause, and that selection picks up the
    // setup added meanwhile.
    root->Push<CoverScreen>();
    Settle();
    EXPECT_THAT(Shown(), ElementsAre("bar", "settings"));
    header->ResumeBindings();
}

TEST_F(HeaderBar, BackCallsTheCloseHandlerOrPopsTheRootStack) {
    // Two screens, so that a pop by the back button shows as a stack of 1, while a handler that
    // replaces the pop leaves 2.
    root->Push<CoverScreen>();
    root->Push<CoverScreen>();
    header->AddVisualSetup(Setup(true, false, Record("close")));
    Settle();
    ui.Tap(header->BackButton());
    EXPECT_THAT(log, ElementsAre("close"));
    EXPECT_EQ(root->StackSize(), 2);

    // The override goes before the setup's own handler and works at once, without a Settle.
    // Restoring brings "close" back, as the third log entry shows.
    header->OverrideBackButtonBehaviour(Record("tutorial"));
    ui.Tap(header->BackButton());
    EXPECT_THAT(log, ElementsAre("close", "tutorial"));
    header->RestoreBackButtonBehaviour();
    ui.Tap(header->BackButton());
    EXPECT_THAT(log, ElementsAre("close", "tutorial", "close"));

    header->AddVisualSetup(Setup(true, false));
    Settle();
    ui.Tap(header->BackButton());
    EXPECT_EQ(root->StackSize(), 1);
    // Still the three earlier entries: with no handler in the setup, the press popped the stack
    // and called none of the old actions.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(HeaderBar, SettingsOpensTheSettingsScreenWithTheSetupsCloseAction) {
    // The stack size is recorded inside the open action. "stack 0" therefore proves that it runs
    // before the settings screen is pushed.
    header->AddVisualSetup(Setup(
        true, true, {}, [this] { log.push_back("open, stack " + std::to_string(root->StackSize())); },
        Record("settings closed")));
    Settle();
    ui.Tap(header->SettingsButton());
    ASSERT_TRUE(root->Current().As<SettingsScreenBase>());
    loop.RunFrame();
    ui.Tap(root->Current().As<SettingsScreenBase>()->CloseButton());
    EXPECT_THAT(log, ElementsAre("open, stack 0", "settings closed"));
    EXPECT_EQ(root->StackSize(), 0);
}

TEST_F(HeaderBar, ASetupWithoutCloseActionHandsTheSettingsScreenNone) {
    // A screen below binds an "OnClose" of its own; it must not reach the settings screen.
    root->Push<CoverScreen>([this](Di::Container& c) {
        c.Bind<Action>().WithId(SettingsScreenBase::OnCloseId).FromValue(Record("lower screen's action"));
    });
    header->AddVisualSetup(Setup(true, true));
    Settle();
    ui.Tap(header->SettingsButton());
    ASSERT_TRUE(root->Current().As<SettingsScreenBase>());
    loop.RunFrame();
    ui.Tap(root->Current().As<SettingsScreenBase>()->CloseButton());
    // Had the settings screen resolved the lower screen's binding, its close button would have
    // logged that action here.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root->StackSize(), 1);
}

TEST_F(HeaderBar, TheOffsetProviderKeepsContentBelowTheBar) {
    Engine::Template content("Screens/Content", [] {
        auto object = Engine::GameObject::Create("Content");
        auto rect = object->AddComponent<Engine::RectTransform>();
        // Anchors at the parent's corners and no size delta make the content fill the canvas, so
        // its top offset would be 0 without the provider.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        object->AddComponent<UI::Shell::HeaderOffsetProvider>();
        return object;
    });
    auto rect = Engine::Instantiate(content, canvas->Transform(), Di::InjectFrom(app.ContainerPtr()))
                    ->GetComponent<Engine::RectTransform>();
    const float barHeight = header->Container()->Rect().height;
    // With a height of 0 the offset checks below would pass even if the provider did nothing.
    ASSERT_GT(barHeight, 0);
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, -barHeight) << "also while the bar is hidden";

    // Makes the bar 40 taller. For a bar of 100 the offset stays at -100 after one frame and
    // becomes -140 once the fades are over.
    header->Container()->SetSizeDelta({0, barHeight + 40});
    header->AddVisualSetup(Setup(true, true));
    loop.RunFrame();
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, -barHeight) << "follows the bar once its fades have ended";
    Settle();
    EXPECT_FLOAT_EQ(rect->OffsetMax().y, -(barHeight + 40));
}

}  // namespace
}  // namespace ShellTest
