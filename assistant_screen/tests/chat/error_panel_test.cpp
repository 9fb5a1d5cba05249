// The error panel and the reply report, driven by taps on the drawn retry and report buttons and
// on the age gate's pad: what the child sees, what retry runs, what a report holds and where it
// may go, and what never leaves the device.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_report.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/device_assistant_report_platform.h"
#include "chat_test_world.h"
#include "engine/storage/app_info.h"
#include "engine/storage/locale.h"
#include "sdk/testing/recording_system_links.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/shell/age_check/age_check_alert.h"

namespace ChatTest {
namespace {

using UI::Shell::AgeCheck::AgeCheckAlert;

// Replaces the device with fixed identifiers, so the expected mail can be written out in full, and
// keeps the links in the order they were opened instead of launching anything.
class RecordingReportPlatform final : public IAssistantReportPlatform {
  public:
    std::vector<std::string> opened;
    std::string PlatformName() override { return "Android"; }
    std::string AdvertisingId() override { return "ad-0123"; }
    std::string InstallId() override { return "fq-4567"; }
    void OpenLink(const std::string& link) override { opened.push_back(link); }
};

// Undoes percent encoding byte by byte, so characters of several bytes come back whole. A plus
// sign stays a plus, and a percent sign with fewer than two characters after it is copied as it
// is. Two hex digits are expected after the others.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop then steps past the escape. In "a%20b" the percent
            // sign is at 1, i becomes 3, and the next round reads the b at 4.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

ApiContextEntry Entry(std::string role, std::string content,
                      std::vector<Services::TextSpeech::Suggestion> s = {}) {
    ApiContextEntry entry;
    entry.role = std::move(role);
    entry.content = std::move(content);
    entry.suggestions = std::move(s);
    return entry;
}

class ErrorPanel : public ChatWorld {
  protected:
    // The gate and the platform are in the container before it is initialised, and the components
    // are resolved after that.
    ErrorPanel() {
        InstallAgeCheck(*container, canvas->Transform());
        container->BindInstance<IAssistantReportPlatform>(platform);
        container->Install<AssistantRetryActionInstaller>();
        container->Install<AssistantErrorComponentInstaller>();
        container->Initialize();
        alerts = container->ResolveId<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::AlertsNavigator);
        panel = container->Resolve<AssistantErrorComponent>();
        retry = container->Resolve<AssistantRetryAction>();
        // Set after Initialize, which works because the address is read when a report is made.
        // Tests can therefore replace it between two reports.
        remote->values["mailUrl"] = Services::RemoteConfig::ParameterVariant("support@mooble.example");
        remote->values["reportContextCount"] = Services::RemoteConfig::ParameterVariant("30");
    }
    // Runs before the base classes are torn down, so the components let go of buttons that still
    // exist. A test may have disposed the container already, so a second Dispose has to be
    // harmless. Locale and app info are process-wide and would otherwise carry over into the next
    // test.
    ~ErrorPanel() override {
        container->Dispose();
        Engine::Locale::SetCurrent(Engine::Locale());
        Engine::AppInfo::SetCurrent(Engine::AppInfo());
    }

    // Looks at the queue on each call instead of keeping the alert, because every report asks
    // again. The ref tests false when no gate is up.
    Engine::Ref<AgeCheckAlert> Gate() const { return alerts->Current().As<AgeCheckAlert>(); }
    // Taps the decimal digits from left to right: 42 taps digits[4], then digits[2]. The number
    // must not be negative, since a minus sign would give an index outside the pad.
    void Type(int number) {
        for (char digit : std::to_string(number)) ui.Tap(Gate()->GetParts().digits[digit - '0']);
    }
    // Taps the report button and answers the parental check rightly or not.
    void Report(const Engine::Ref<Engine::UI::Button>& button, bool parentAnswers) {
        ui.Tap(button);
        loop.RunFor(0.5);
        // A failed assertion leaves only this helper, not the test that called it, so callers
        // still check the outcome themselves.
        ASSERT_TRUE(Gate()) << "the report asks for a parent first";
        if (parentAnswers) {
            Type(Gate()->Challenge().Answer());
        } else {
            ui.Tap(Gate()->GetParts().closeButton);
        }
        // Gives the gate time to close and the report time to go out, or to show that it doesn't.
        loop.RunFor(1);
    }
    // The last event of that action; none when there is none.
    std::optional<TrackedEvent> Last(const std::string& action) const {
        // Walks backwards, so the newest match wins. The event is returned as a copy and stays
        // valid after the list is cleared.
        for (auto event = analytics->events.rbegin(); event != analytics->events.rend(); ++event)
            if (event->action == action) return *event;
        return std::nullopt;
    }
    // Decodes the body of the first link opened. With no link, at(0) throws and the test fails
    // there. The 6 is the length of "&body=", so the text starts right after the equals sign.
    std::string Body() const {
        const std::string& link = platform->opened.at(0);
        return PercentDecode(link.substr(link.find("&body=") + 6));
    }

    std::shared_ptr<RecordingReportPlatform> platform = std::make_shared<RecordingReportPlatform>();
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alerts;
    std::shared_ptr<AssistantErrorComponent> panel;
    std::shared_ptr<AssistantRetryAction> retry;
};

// The child sees a kind text in the device's language; what failed is for the log only, and
// analytics learn where it failed, never the words of the failure.
TEST_F(ErrorPanel, TheChildSeesAFriendlyLocalTextAndTheDetailsGoToTheLogOnly) {
    // Mixes a status code, markup and the child's own words, so a leak of one of them into the
    // panel or analytics can be searched for.
    const std::string failure = "Relay answered 502: <b>upstream</b> for 'tell me about dinosaurs'";
    struct Case {
        const char* culture;
        std::string shown;
    };
    // The language part of the culture picks the text. German has no text of its own in this
    // test's expectation and falls back to the English one.
    for (const auto& c : {Case{"en-US", AssistantErrorComponent::FriendlyErrorText("en")},
                          Case{"ru-RU", AssistantErrorComponent::FriendlyErrorText("ru")},
                          Case{"de-DE", AssistantErrorComponent::FriendlyErrorText("en")}}) {
        Engine::Locale::SetCurrent(Engine::Locale::FromName(c.culture));
        // Without this the count of one event below would include those of the earlier cultures.
        analytics->events.clear();
        // Both details contain the searched word, so passing on either value would be noticed in
        // the analytics check.
        panel->ShowError(failure, "send",
                         AssistantErrorComponent::Info{{"exception", failure}, {"text", "dinosaurs"}});
        EXPECT_EQ(errorText->ShownText(), c.shown) << c.culture;
        EXPECT_TRUE(log.Contains("[Assistant] error: " + failure));
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].action, "error");
        EXPECT_EQ(analytics->events[0].parameters.at("source"), "send");
        EXPECT_EQ(analytics->Everything().find("dinosaurs"), std::string::npos) << analytics->Everything();
    }
    // Guards the cases above: with one text for both languages they would pass without any choice
    // by locale.
    EXPECT_NE(AssistantErrorComponent::FriendlyErrorText("ru"),
              AssistantErrorComponent::FriendlyErrorText("en"));
    EXPECT_EQ(errorText->ShownText().find("502"), std::string::npos);
}

TEST_F(ErrorPanel, AnErrorTakesTheBottomAreaAndOneWithoutSourceSendsNothing) {
    // Switched on first, so that the checks below see the panel turn them off. The error container
    // itself starts hidden in ChatWorld.
    recordContainer->GameObject().SetActive(true);
    fullTextContainer->GameObject().SetActive(true);
    panel->ShowError("No match");
    EXPECT_TRUE(Shown(errorContainer));
    EXPECT_FALSE(Shown(recordContainer));
    EXPECT_FALSE(Shown(userResponseContainer));
    // Checks the object's own flag on purpose. Its parent is hidden as well, so Shown would be
    // false even if the panel had left this one on.
    EXPECT_FALSE(fullTextContainer->GameObject().ActiveSelf());
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(ErrorPanel, RetryHidesThePanelAndRunsTheLastStoredActionEachTime) {
    std::vector<std::string> ran;
    // Replaced by the next SetAction before a tap comes, so "record" must not turn up in the list.
    retry->SetAction([&] { ran.push_back("record"); });
    retry->SetAction([&] { ran.push_back("send again"); });
    // The second round shows that a stored action survives its own run and isn't used up by the
    // first retry.
    for (int i = 0; i < 2; ++i) {
        panel->ShowError("Connection refused", "send");
        ui.Tap(retryButton);
        EXPECT_FALSE(Shown(errorContainer));
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"send again", "send again"}));
    EXPECT_EQ(analytics->events.back(), (TrackedEvent{"assist", "try_again_press", {}}));
    // The panel is put up again before Dispose, so its button is still there to be tapped and only
    // the lost wiring can explain that nothing runs.
    panel->ShowError("Connection refused", "send");
    container->Dispose();
    ui.Tap(retryButton);
    EXPECT_EQ(ran.size(), 2u) << "a gone container's panel is no longer wired";
}

// A parent past the gate mails the latest conversation, newest first, with the device's
// identifiers; the link names the support address and nothing else, every part encoded.
TEST_F(ErrorPanel, AReportPastTheGateMailsTheConversationNewestFirst) {
    // The conversation is stored oldest first. The system entry must not reach the mail, and the
    // ampersand, the angle brackets and the line break would spoil the link if they went in raw.
    assistant->body.context = {Entry("system", "You are Mooble"), Entry("user", "I am <b>Anna</b> & 6"),
                               Entry("assistant", "Hi Anna!", {{"\xF0\x9F\xA6\x95", "Dinos?", std::nullopt}}),
                               Entry("user", "yes\nplease")};
    Report(reportButton, true);
    ASSERT_EQ(platform->opened.size(), 1u);
    const std::string& link = platform->opened[0];
    // Searching backwards from position 0 can only match at the very start, so this is a "begins
    // with" check that also fixes the address and the subject.
    EXPECT_EQ(link.rfind("mailto:support@mooble.example?subject=Report&body=", 0), 0u) << link;
    // Starts one past the ampersand of "&body=", so the link's own separators aren't counted and a
    // raw one found later must come from the text.
    EXPECT_EQ(link.find_first_of(" \n\r<>&?", link.find("&body=") + 1), std::string::npos)
        << "the body is encoded";
    EXPECT_EQ(Body(),
              "version: 1.4.0\nplatform: Android\nidfa: ad-0123\nidfq: fq-4567\n"
              "User\nyes\nplease\n"
              "---\n\n"
              "Mooble\nHi Anna!\nSuggestions: \n\xE2\x97\x8B \xF0\x9F\xA6\x95 Dinos?\n\n"
              "User\nI am <b>Anna</b> & 6");
    ASSERT_TRUE(Last("report_press"));
    // The words and identifiers just found in the mail are looked for again in what analytics and
    // the log received, where they must be absent.
    const std::string sent = analytics->Everything();
    for (const char* secret : {"Anna", "please", "ad-0123", "fq-4567"}) {
        EXPECT_EQ(sent.find(secret), std::string::npos) << secret;
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
}

TEST_F(ErrorPanel, NoReportWithoutAParentOrToAnAddressThatIsNoMailbox) {
    assistant->body.context = {Entry("user", "hello")};
    // The closed gate is tried while the address is still the valid one, so only the missing
    // parent can hold the mail back.
    Report(reportButton, false);
    EXPECT_TRUE(platform->opened.empty()) << "the gate was closed";
    // An empty address, one with a query part that adds a recipient, one with a line break that
    // starts a further header, and one without a mailbox form. The parent answers correctly for
    // each, leaving the address as the only reason to stop.
    for (const char* address : {"", "support@mooble.example?cc=else@where.example",
                                "support@mooble.example\r\nBcc: x@y.z", "not an address"}) {
        remote->values["mailUrl"] = Services::RemoteConfig::ParameterVariant(address);
        Report(reportButton, true);
        EXPECT_TRUE(platform->opened.empty()) << address;
    }
    EXPECT_FALSE(Last("report_press"));
}

TEST_F(ErrorPanel, ADoubleTapOnReportAsksOnceAndMailsOnce) {
    // The bottom report button sits inside the error container, which is hidden until an error is
    // shown.
    panel->ShowError("Connection refused", "send");
    // Clicks the button directly, twice and with no loop time between, so the second press arrives
    // before the gate has had a frame to appear.
    reportButtonBottom->Click();
    reportButtonBottom->Click();
    loop.RunFor(0.5);
    ASSERT_TRUE(Gate());
    EXPECT_EQ(alerts->QueueSize(), 1);
    Type(Gate()->Challenge().Answer());
    loop.RunFor(1);
    EXPECT_EQ(platform->opened.size(), 1u);
}

// What analytics keeps of a report is cut to 99 characters, and never inside an escape.
TEST_F(ErrorPanel, TheReportsAnalyticsContextIsCutBetweenEscapes) {
    // The version string is part of the report's text, so each added digit moves the following
    // escapes by one place. Across the range the cut meets them at different offsets.
    for (int length = 55; length < 70; ++length) {
        Engine::AppInfo::SetCurrent(Engine::AppInfo(std::string(length, '1') + " \n ", "com.mooble.app"));
        analytics->events.clear();
        platform->opened.clear();
        Report(reportButton, true);
        ASSERT_TRUE(Last("report_press")) << length;
        const std::string context = Last("report_press")->parameters.at("messagesContext");
        EXPECT_LE(context.size(), 99u);
        // An escape is three characters long. A cut that would fall inside one drops the one or
        // two characters already taken, which leaves 98 or 97 instead of 99.
        EXPECT_GE(context.size(), 97u);
        const auto lastPercent = context.rfind('%');
        // The last escape must be complete: a percent sign at 96 ends at 99 and fits, one at 97
        // would need 100 characters.
        EXPECT_TRUE(lastPercent == std::string::npos || lastPercent + 3 <= context.size())
            << length << ": " << context;
    }
}

struct ReportCase {
    const char* name;
    // Counts the separator between two entries as well as the entries. With 2, the newest entry
    // and the separator use it up, so "three" is kept with a trailing line break and "two" is left
    // out.
    int limit;
    std::vector<ApiContextEntry> context;
    std::string body;  // after the header's two lines
    // Lets the test framework print a case by its name instead of dumping the struct's bytes.
    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class ReportText : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportText, KeepsTheNewestBlocksUpToTheLimit) {
    const auto& c = GetParam();
    ApiRequestBody body;
    body.context = c.context;
    // Empty identifiers leave their lines out of the header, so it has two lines here and four in
    // the mailed report.
    EXPECT_EQ(AssistantReport("1.4.0", "Android", "", "", body, c.limit).GetFormattedReport(),
              "version: 1.4.0\nplatform: Android" + c.body);
}

// The name of each case becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores. Limits of zero and below give the header alone, just as an empty
// conversation does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportText,
    ::testing::Values(
        ReportCase{"ChildPetChild",
                   30,
                   {Entry("user", "one"), Entry("assistant", "two", {{"a", "b", std::nullopt}}),
                    Entry("user", "three")},
                   "\nUser\nthree\n---\n\nMooble\ntwo\nSuggestions: \n\xE2\x97\x8B a b\n\nUser\none"},
        ReportCase{"LimitEndsOnTheSeparator",
                   2,
                   {Entry("assistant", "two"), Entry("user", "three")},
                   "\nUser\nthree\n"},
        ReportCase{"LimitZero", 0, {Entry("user", "one")}, ""},
        ReportCase{"NegativeLimit", -3, {Entry("user", "one")}, ""},
        ReportCase{"EmptyConversation", 30, {}, ""},
        ReportCase{"OtherRolesLeftOut",
                   30,
                   {Entry("system", "rules"), Entry("tool", "x"), Entry("user", "hi")},
                   "\nUser\nhi"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ChatTest

namespace ChatTest {
namespace {

// The system opener gets the report's link as it is; the desktop form, which writes whatever it
// is given to the console, never sees the conversation: only the link's kind and size are logged.
TEST(DeviceReportPlatform, HandsTheLinkToThePhoneAndLogsNoConversationOnTheDesktop) {
    const std::string link = "mailto:support@mooble.example?subject=Report&body=User%0AI%20am%20Anna";
    auto phone = std::make_shared<Sdk::Testing::RecordingSystemLinks>();
    DeviceAssistantReportPlatform(nullptr, phone).OpenLink(link);
    EXPECT_EQ(phone->opened, std::vector<std::string>{link});

    // Covers a desktop opener and no opener at all; both must log the same kind of line. The
    // pointers are converted by hand because the list needs one element type.
    for (std::shared_ptr<Sdk::ISystemLinks> desktop :
         {std::shared_ptr<Sdk::ISystemLinks>(std::make_shared<Sdk::DesktopSystemLinks>()),
          std::shared_ptr<Sdk::ISystemLinks>()}) {
        // A new capture for each round, so a line logged in the first can't satisfy the check in
        // the second.
        Engine::LogCapture log;
        DeviceAssistantReportPlatform platform(nullptr, desktop);
        platform.OpenLink(link);
        EXPECT_TRUE(log.Contains("mailto:")) << "said what kind of link";
        EXPECT_FALSE(log.Contains("Anna"));
        EXPECT_EQ(platform.AdvertisingId(), "") << "no identifiers without the service SDK";
        EXPECT_EQ(platform.InstallId(), "");
    }
}

}  // namespace
}  // namespace ChatTest
