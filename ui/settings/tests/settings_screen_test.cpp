// The parents' settings page driven by taps on its drawn controls, with the age gate answered on
// its drawn pad.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "settings_test_world.h"

namespace SettingsTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Composes the world with the fakes' defaults before each test. A test that needs another state at
// opening changes the fakes before Open; one that tests a later change does it afterwards.
class Settings : public SettingsWorld {
  protected:
    void SetUp() override { ComposeSettings(); }
    // The reference points into the screen, so it must not be kept once the page has closed.
    const SettingsScreen::Controls& Controls(const Engine::Ref<SettingsScreen>& screen) {
        return screen->GetControls();
    }
};

TEST_F(Settings, SwitchesShowAndChangeMusicAndVibrationButNeverTheSoundEffects) {
    auto screen = Open();
    EXPECT_TRUE(Controls(screen).sound->Status());
    EXPECT_FALSE(Controls(screen).vibrations->Status());
    Tap(Controls(screen).sound->button);
    Tap(Controls(screen).vibrations->button);
    Tap(Controls(screen).vibrations->button);
    // The exact list says more than the three taps: opening the page wrote nothing back to the
    // settings, and no other recorded setter was called.
    EXPECT_THAT(settings->calls, ElementsAre("music 0", "vibration 1", "vibration 0"));
}

// The first three flags are the questionnaire's state, the last two the buttons expected for it.
// PrintTo makes a failure show the case's name instead of raw bytes.
struct PersonalCase {
    const char* name;
    bool enabled, passed, skipped;
    bool deleteShown, rePersonalizeShown;
    friend void PrintTo(const PersonalCase& c, std::ostream* os) { *os << c.name; }
};

class PersonalButtons : public Settings, public ::testing::WithParamInterface<PersonalCase> {};

// Set after the page opened: the data-updated event refreshes the buttons.
TEST_P(PersonalButtons, FollowTheQuestionnaireState) {
    const auto& c = GetParam();
    auto screen = Open();
    onBoarding->enabled = c.enabled;
    onBoarding->passed = c.passed;
    onBoarding->skipped = c.skipped;
    onBoarding->RaiseDataUpdated();
    EXPECT_EQ(Shown(Controls(screen).deletePersonalizationButton), c.deleteShown);
    EXPECT_EQ(Shown(Controls(screen).rePersonalizeButton), c.rePersonalizeShown);
}

// Disabled has passed = true and still shows neither button, since the enabled flag is asked
// first. PassedAndSkipped gives passed && !skipped = false, so the parent may answer again. The
// case names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, PersonalButtons,
                         ::testing::Values(PersonalCase{"Disabled", false, true, false, false, false},
                                           PersonalCase{"Passed", true, true, false, true, false},
                                           PersonalCase{"PassedAndSkipped", true, true, true, false, true},
                                           PersonalCase{"NotPassed", true, false, false, false, true},
                                           PersonalCase{"NotPassedSkipped", true, false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows DeleteFlow step by step: the tap brings only the gate, passing it brings the
// confirmation, and yes deletes once. The buttons then swap because the flow refreshes them at its
// end.
TEST_F(Settings, DeleteAsksTheGateThenTheConfirmationAndSwapsTheButtons) {
    auto screen = Open();
    Tap(Controls(screen).deletePersonalizationButton);
    EXPECT_FALSE(Confirmation()) << "the gate comes first";
    PassGate();
    ASSERT_TRUE(Confirmation());
    Tap(Confirmation()->yesButton);
    EXPECT_THAT(onBoarding->calls, ElementsAre("DeletePersonalizationData"));
    EXPECT_FALSE(Confirmation()) << "the flow takes its confirmation down";
    EXPECT_FALSE(Shown(Controls(screen).deletePersonalizationButton));
    EXPECT_TRUE(Shown(Controls(screen).rePersonalizeButton));
}

// The no path takes the confirmation down as well, and with the data untouched the delete button
// stays.
TEST_F(Settings, DeleteAnsweredNoKeepsTheData) {
    auto screen = Open();
    Tap(Controls(screen).deletePersonalizationButton);
    PassGate();
    ASSERT_TRUE(Confirmation());
    Tap(Confirmation()->noButton);
    EXPECT_THAT(onBoarding->calls, IsEmpty());
    EXPECT_FALSE(Confirmation());
    EXPECT_TRUE(Shown(Controls(screen).deletePersonalizationButton));
}

// Each parents' area stops when the gate fails: nothing of it runs, nothing opens.
struct GatedCase {
    const char* name;
    // A pointer to member, because the table is built before a screen exists; each case applies it
    // to the controls of the page it has opened.
    Engine::Ref<Engine::UI::Button> SettingsScreen::Controls::*button;
    bool notPassed;  // the questionnaire state that shows the button
    friend void PrintTo(const GatedCase& c, std::ostream* os) { *os << c.name; }
};

class FailedGate : public Settings, public ::testing::WithParamInterface<GatedCase> {};

TEST_P(FailedGate, StopsTheFlow) {
    const auto& c = GetParam();
    // Set before Open so that the tapped button is on the page: answering again shows only while
    // the questionnaire is not passed, delete only once it is.
    onBoarding->passed = !c.notPassed;
    auto screen = Open();
    // Without this check a hidden button could let the test pass for nothing, as the lines below
    // expect only that nothing happened.
    ASSERT_TRUE(Shown(Controls(screen).*c.button));
    Tap(Controls(screen).*c.button);
    FailGate();
    EXPECT_FALSE(Gate());
    EXPECT_FALSE(Confirmation());
    // All cases share these checks, so each also shows that its button did not set off another
    // area's work.
    EXPECT_THAT(onBoarding->calls, IsEmpty());
    EXPECT_THAT(backend->invitations, IsEmpty());
    EXPECT_THAT(links->opened, IsEmpty());
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(root->Current().As<SettingsScreen>());
}

// Holds each button that leads to a parents' area. Only RePersonalize needs notPassed, since its
// button is hidden while there are answers to delete.
INSTANTIATE_TEST_SUITE_P(
    , FailedGate,
    ::testing::Values(GatedCase{"Delete", &SettingsScreen::Controls::deletePersonalizationButton, false},
                      GatedCase{"RePersonalize", &SettingsScreen::Controls::rePersonalizeButton, true},
                      GatedCase{"SignIn", &SettingsScreen::Controls::loginButton, false},
                      GatedCase{"Support", &SettingsScreen::Controls::supportButton, false},
                      GatedCase{"Terms", &SettingsScreen::Controls::termsButton, false},
                      GatedCase{"Privacy", &SettingsScreen::Controls::policyButton, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The placement is left as the fake has it, which leads into the OnStart branch. That branch
// returns before Close, so closes stays 0, and its refresh after the questionnaire brings the
// delete button back.
TEST_F(Settings, RePersonalizeOnStartRunsTheQuestionnaireAgain) {
    onBoarding->passed = false;
    auto screen = Open();
    Tap(Controls(screen).rePersonalizeButton);
    PassGate();
    EXPECT_THAT(onBoarding->calls, ElementsAre("DeletePersonalizationData", "StartOnboarding"));
    EXPECT_TRUE(Shown(Controls(screen).deletePersonalizationButton));
    EXPECT_EQ(closes, 0);
}

// The other branch of the flow. The order of the calls matters: the old answers go first, then the
// greeting flag is cleared, and the request comes last.
TEST_F(Settings, RePersonalizeOnGreetClosesThePageAndAsksThePet) {
    onBoarding->passed = false;
    onBoarding->placement = Services::UserOnBoarding::OnBoardingPlacement::OnGreet;
    auto screen = Open();
    Tap(Controls(screen).rePersonalizeButton);
    PassGate();
    EXPECT_THAT(onBoarding->calls, ElementsAre("DeletePersonalizationData", "SetIsWasGreetOnBoarding 0",
                                               "RequestPersonalization"));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(root->Current().As<SettingsScreen>());
}

TEST_F(Settings, SignInBehindTheGateHidesTheButtonOnceComplete) {
    auto screen = Open();
    ASSERT_TRUE(Shown(Controls(screen).loginButton));
    Tap(Controls(screen).loginButton);
    EXPECT_THAT(backend->invitations, IsEmpty()) << "the gate comes first";
    PassGate();
    // The true is the argument that SignInFlow passes to ShowAuthInvitation. The button goes
    // because the flow reads the saved state again after the wait.
    EXPECT_THAT(backend->invitations, ElementsAre(true)) << "a sign-in that took another profile restarts";
    EXPECT_FALSE(Shown(Controls(screen).loginButton));
}

// The same path up to the invitation, but the state does not become Complete, so the same refresh
// leaves the button in place.
TEST_F(Settings, AFailedSignInKeepsTheButton) {
    backend->signInSucceeds = false;
    auto screen = Open();
    Tap(Controls(screen).loginButton);
    PassGate();
    EXPECT_THAT(backend->invitations, ElementsAre(true));
    EXPECT_TRUE(Shown(Controls(screen).loginButton));
}

// The remote value is text, as the configuration delivers it; the screen turns it into a bool when
// it reads it.
struct LoginCase {
    const char* name;
    const char* remote;
    AuthScreenState state;
    bool shown;
    friend void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }
};

class LoginButton : public Settings, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginButton, ShowsUntilSignedInUnlessRemotelyHidden) {
    const auto& c = GetParam();
    // Both inputs are set before Open: the page reads them in Inject and again only after a
    // sign-in, and no event would refresh the button in between.
    remote->values["showLoginButton"] = Services::RemoteConfig::ParameterVariant(c.remote);
    backend->SignInState()->SetItem(c.state);
    auto screen = Open();
    EXPECT_EQ(Shown(Controls(screen).loginButton), c.shown);
}

// Pending shows the button because only Complete counts as signed in. RemotelyHidden has a state
// that would show it, but the remote false wins.
INSTANTIATE_TEST_SUITE_P(, LoginButton,
                         ::testing::Values(LoginCase{"Default", "true", AuthScreenState::Default, true},
                                           LoginCase{"Pending", "true", AuthScreenState::Show, true},
                                           LoginCase{"Complete", "true", AuthScreenState::Complete, false},
                                           LoginCase{"RemotelyHidden", "false", AuthScreenState::Default,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Links from remote configuration: only https pages with a host and valid mail addresses open, and
// only behind the gate; anything else is refused with a log line and no gate is asked.
struct LinkCase {
    // The expected link may differ from the configured value, since a mail address turns into a
    // mailto link. No expected link means that the value is refused.
    const char* name;
    Engine::Ref<Engine::UI::Button> SettingsScreen::Controls::*button;
    const char* key;
    const char* value;
    std::optional<std::string> opened;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class RemoteLinks : public Settings, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RemoteLinks, OpenOnlyWhenSafe) {
    const auto& c = GetParam();
    remote->values[c.key] = Services::RemoteConfig::ParameterVariant(c.value);
    auto screen = Open();
    Tap(Controls(screen).*c.button);
    // A refusal happens before the gate, so no gate may appear, and exactly one warning tells of
    // it.
    if (!c.opened) {
        EXPECT_FALSE(Gate());
        EXPECT_THAT(links->opened, IsEmpty());
        EXPECT_THAT(log.Messages(Engine::LogType::Warning), ElementsAre(HasSubstr("[Settings] Refused")));
        return;
    }
    EXPECT_THAT(links->opened, IsEmpty()) << "the gate comes first";
    PassGate();
    EXPECT_THAT(links->opened, ElementsAre(*c.opened));
}

using C = SettingsScreen::Controls;
// The web cases vary the scheme, and the query of the Privacy link has to arrive unchanged. In the
// mail cases the plus sign is escaped to %2B, while a question mark or a line break is refused
// because it could add headers, such as further recipients, to the mail.
INSTANTIATE_TEST_SUITE_P(
    , RemoteLinks,
    ::testing::Values(
        LinkCase{"Terms", &C::termsButton, "termsUrl", "https://example.com/terms",
                 "https://example.com/terms"},
        LinkCase{"Privacy", &C::policyButton, "privacyUrl", "https://example.com/p?x=1",
                 "https://example.com/p?x=1"},
        LinkCase{"PlainHttp", &C::termsButton, "termsUrl", "http://example.com/terms", std::nullopt},
        LinkCase{"Script", &C::policyButton, "privacyUrl", "javascript:alert(1)", std::nullopt},
        LinkCase{"File", &C::termsButton, "termsUrl", "file:///etc/passwd", std::nullopt},
        LinkCase{"Empty", &C::policyButton, "privacyUrl", "", std::nullopt},
        LinkCase{"Mail", &C::supportButton, "mailUrl", "help+kids@example.com",
                 "mailto:help%2Bkids@example.com"},
        LinkCase{"MailWithHeaders", &C::supportButton, "mailUrl", "help@example.com?cc=x@evil.example",
                 std::nullopt},
        LinkCase{"MailWithALineBreak", &C::supportButton, "mailUrl",
                 "help@example.com\r\nBcc: x@evil.example", std::nullopt},
        LinkCase{"MailThatIsALink", &C::supportButton, "mailUrl", "https://example.com", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The label carries the prefix and the tags, while the clipboard gets the bare id.
TEST_F(Settings, TheUserIdShowsUnderlinedAndIsCopiedOnATap) {
    auto screen = Open();
    EXPECT_EQ(Controls(screen).userId->GetText(), "id: <u>user-42</u>");
    Tap(Controls(screen).userIdButton);
    EXPECT_THAT(links->copied, ElementsAre("user-42"));
}

// With no id to read, the template's placeholder stays on the page and the tap leaves the
// clipboard alone. The tap on the music switch shows that the missing id stops nothing else.
TEST_F(Settings, WithoutAUserIdTheTextStaysAndNothingIsCopied) {
    backend->userId.reset();
    auto screen = Open();
    EXPECT_EQ(Controls(screen).userId->GetText(), "id: …");
    Tap(Controls(screen).userIdButton);
    EXPECT_THAT(links->copied, IsEmpty());
    Tap(Controls(screen).sound->button);
    EXPECT_THAT(settings->calls, ElementsAre("music 0")) << "the other controls work";
}

TEST_F(Settings, CloseCallsTheOpenerAndGoesBack) {
    auto screen = Open();
    Tap(screen->CloseButton());
    // Exactly one call, so a close that reached the opener twice would fail here.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(root->Current().As<SettingsScreen>());
}

// Ten presses on the title open the ads SDK's debug menu in a debug build only; elsewhere only
// with the developer toggle on and the gate passed.
TEST_F(Settings, InADebugBuildTheTenthTitlePressOpensTheAdsDebugMenu) {
    auto screen = Open();
    // Starts at 1 and so taps nine times, one short of the limit. The tap after the loop is the
    // tenth, and the next one opens the menu again because the count goes on.
    for (int press = 1; press < SettingsScreen::HeaderPressesForDebugMenu; ++press)
        Tap(Controls(screen).headerButton);
    EXPECT_EQ(ads->debugMenus, 0);
    Tap(Controls(screen).headerButton);
    EXPECT_EQ(ads->debugMenus, 1);
    Tap(Controls(screen).headerButton);
    EXPECT_EQ(ads->debugMenus, 2);
}

// The toggle, the grant and passGate are the inputs; requests, gateAsked and menus are what must
// come of them. passGate means something only where gateAsked is true.
struct ReleaseCase {
    const char* name;
    std::optional<bool> toggle;  // none: no developer switch in the app
    bool grantOnRequest;         // a grown-up turns the switch on when it asks
    int requests;
    bool gateAsked;
    bool passGate;
    int menus;
    friend void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }
};

// Derives from SettingsWorld and not from Settings, whose SetUp would compose the page before the
// developer tools of the case are in place.
class ReleaseDebugMenu : public SettingsWorld, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseDebugMenu, NeedsTheDeveloperSwitchAndTheGate) {
    const auto& c = GetParam();
    if (c.toggle) {
        developerTools = std::make_shared<ScriptedDeveloperTools>();
        developerTools->allowed = *c.toggle;
        developerTools->grantOnRequest = c.grantOnRequest;
    }
    ComposeSettings();
    auto screen = Open();
    // Makes a test built for debugging take the release path; it has to come before the tenth
    // press, when the flag is read.
    screen->SetDebugBuild(false);
    for (int press = 0; press < SettingsScreen::HeaderPressesForDebugMenu; ++press)
        Tap(screen->GetControls().headerButton);
    EXPECT_EQ(developerTools ? developerTools->requests : 0, c.requests);
    EXPECT_EQ(static_cast<bool>(Gate()), c.gateAsked);
    // Without a gate there is nothing to answer, so the answer is given only where one is
    // expected.
    if (c.gateAsked) c.passGate ? PassGate() : FailGate();
    EXPECT_EQ(ads->debugMenus, c.menus);
}

// The switch's own check and the gate do not meet in one case. SwitchTurnedOnWhenAsked makes one
// request and opens the menu with no gate; SwitchOnGatePassed makes no request and opens it after
// the gate. NoSwitch ends before both.
INSTANTIATE_TEST_SUITE_P(
    , ReleaseDebugMenu,
    ::testing::Values(ReleaseCase{"NoSwitch", std::nullopt, false, 0, false, false, 0},
                      ReleaseCase{"SwitchOffAndRefused", false, false, 1, false, false, 0},
                      ReleaseCase{"SwitchTurnedOnWhenAsked", false, true, 1, false, false, 1},
                      ReleaseCase{"SwitchOnGateFailed", true, false, 0, true, false, 0},
                      ReleaseCase{"SwitchOnGatePassed", true, false, 0, true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SettingsTest
