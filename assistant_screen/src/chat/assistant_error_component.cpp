/*
 * Replaces the chat's other areas with a fixed, localized apology when the assistant fails, offers
 * a retry, and composes a report mail. ShowError records the failure and swaps the containers; the
 * retry button then calls whatever action the shared `retryAction` holds at that moment. Either
 * report button starts Report, which waits for the age check, builds the mail from the service's
 * current body and opens it as a link. Initialize has to run before the buttons respond, and
 * Dispose takes the same listeners off again.
 */
#include "assistant_screen/chat/assistant_error_component.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "assistant_screen/chat/assistant_report.h"
#include "engine/log.h"
#include "engine/storage/app_info.h"
#include "engine/storage/locale.h"
#include "engine/ui/rich_text.h"
#include "foundation/utils/link_checks.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

using UI::Shell::AgeCheck::AgeCheckPlacement;
using UI::Shell::AgeCheck::AgeCheckResult;

// Counted after percent-encoding, where one escaped byte takes three of these characters.
constexpr std::size_t kMessagesContextLength = 99;

// At most `length` characters of percent-encoded text, never ending inside an escape.
std::string EncodedPrefix(const std::string& encoded, std::size_t length) {
    if (encoded.size() <= length) return encoded;
    std::size_t cut = length;
    // An escape is '%' and two digits, so a cut can split it only when the '%' stands one or two
    // characters before the cut. "ab%20" cut at 4 finds the '%' at index 2 and gives "ab". The
    // test against `cut` keeps the index from running below zero for lengths 0 and 1.
    for (std::size_t back = 1; back <= 2 && back <= cut; ++back)
        if (encoded[cut - back] == '%') {
            cut -= back;
            break;
        }
    return encoded.substr(0, cut);
}

// The info analytics keeps: the failure's own texts may quote the child or the pet, so only the
// keys travel, each with the length of its text.
std::string DescribeInfo(const AssistantErrorComponent::Info& info) {
    std::string described;
    for (const auto& [key, value] : info) {
        if (!described.empty()) described += ",";
        // The number is a size in bytes: an "exception" entry holding "timeout" becomes
        // "exception:7". Entries are joined by commas, and an empty map gives an empty string.
        described += key + ":" + std::to_string(value.size());
    }
    return described;
}

}  // namespace

// The three buttons are kept in handles that can tell when their object is gone, which Dispose
// relies on.
AssistantErrorComponent::AssistantErrorComponent(
    std::shared_ptr<IRemoteConfigService> remoteConfigService,
    std::shared_ptr<IAnalyticsService> analyticsService, std::shared_ptr<IAssistantService> assistantService,
    std::shared_ptr<AssistantRetryAction> retryAction, std::shared_ptr<Engine::Transform> recordContainer,
    std::shared_ptr<Engine::GameObject> fullTextContainer, std::shared_ptr<Engine::Transform> errorContainer,
    std::shared_ptr<Engine::Transform> userResponseContainer, std::shared_ptr<Engine::UI::Text> errorText,
    std::shared_ptr<Engine::UI::Button> retryButton, std::shared_ptr<Engine::UI::Button> reportButton,
    std::shared_ptr<Engine::UI::Button> reportButtonBottom, std::shared_ptr<AgeCheckAlertPresenter> ageCheck,
    std::shared_ptr<IAssistantReportPlatform> platform)
    : remoteConfigService(std::move(remoteConfigService)),
      analyticsService(std::move(analyticsService)),
      assistantService(std::move(assistantService)),
      retryAction(std::move(retryAction)),
      recordContainer(recordContainer),
      fullTextContainer(fullTextContainer),
      errorContainer(errorContainer),
      userResponseContainer(userResponseContainer),
      errorText(errorText),
      retryButton(retryButton),
      reportButton(reportButton),
      reportButtonBottom(reportButtonBottom),
      ageCheck(std::move(ageCheck)),
      platform(std::move(platform)) {}

void AssistantErrorComponent::Initialize() {
    retryButton->OnClick().AddListener({this, &AssistantErrorComponent::HandleRetryButtonClick});
    // Both report buttons share one handler, so the `reporting` flag covers a press on either.
    reportButton->OnClick().AddListener({this, &AssistantErrorComponent::HandleReportButtonClick});
    reportButtonBottom->OnClick().AddListener({this, &AssistantErrorComponent::HandleReportButtonClick});
}

void AssistantErrorComponent::Dispose() {
    // The scene may destroy a button before this component is disposed, so each one is checked
    // before it is touched. A listener is matched by object and method, so these pairs must stay
    // the same as in Initialize.
    if (retryButton.IsAlive())
        retryButton->OnClick().RemoveListener({this, &AssistantErrorComponent::HandleRetryButtonClick});
    for (const auto* button : {&reportButton, &reportButtonBottom})
        if (button->IsAlive())
            (*button)->OnClick().RemoveListener({this, &AssistantErrorComponent::HandleReportButtonClick});
}

std::string AssistantErrorComponent::FriendlyErrorText(const std::string& language) {
    // The Russian text is spelled out as UTF-8 bytes, which keeps the source plain ASCII. Any
    // other language code gets the English line.
    if (language == "ru")
        return "\xD0\x9E\xD0\xB9! \xD0\xA7\xD1\x82\xD0\xBE-\xD1\x82\xD0\xBE "
               "\xD0\xBF\xD0\xBE\xD1\x88\xD0\xBB\xD0\xBE \xD0\xBD\xD0\xB5 \xD1\x82\xD0\xB0\xD0\xBA. "
               "\xD0\x94\xD0\xB0\xD0\xB2\xD0\xB0\xD0\xB9 \xD0\xBF\xD0\xBE\xD0\xBF\xD1\x80"
               "\xD0\xBE\xD0\xB1\xD1\x83\xD0\xB5\xD0\xBC \xD0\xB5\xD1\x89\xD1\x91 \xD1\x80"
               "\xD0\xB0\xD0\xB7!";
    return "Oops! Something went wrong. Let's try again!";
}

void AssistantErrorComponent::ShowError(const std::string& text, std::optional<std::string> source,
                                        std::optional<Info> info) {
    // The technical text goes to the log and never to the screen; the user sees only the line from
    // FriendlyErrorText.
    Engine::Debug::LogError("[Assistant] error: " + text);
    // Without a source the error is still shown, but no analytics event is sent. A missing `info`
    // is described as an empty map.
    if (source)
        analyticsService->TrackEvent(
            "assist", "error",
            Services::Analytics::MakeParameters(
                {{"source", *source}, {"info", DescribeInfo(info.value_or(Info{}))}}));
    errorContainer->GameObject().SetActive(true);
    // The retry handler hides only the error area, so bringing these three back is left to the
    // code that runs next.
    userResponseContainer->GameObject().SetActive(false);
    recordContainer->GameObject().SetActive(false);
    fullTextContainer->SetActive(false);
    errorText->SetText(Engine::UI::RichText::Escape(
        FriendlyErrorText(Engine::Locale::Current().TwoLetterISOLanguageName())));
}

void AssistantErrorComponent::SetReportButtonActive(bool isActive) {
    reportButton->GameObject().SetActive(isActive);
}

void AssistantErrorComponent::HandleRetryButtonClick() {
    analyticsService->TrackEvent("assist", "try_again_press");
    // Hidden before the action is called: if the action fails at once and calls ShowError, the new
    // error stays visible instead of being hidden by this line.
    errorContainer->GameObject().SetActive(false);
    retryAction->Call();
}

void AssistantErrorComponent::HandleReportButtonClick() {
    Engine::Debug::Log("[Assistant] Report button click");
    // The flag is set before the coroutine starts, so a second press while the age check is still
    // open is dropped.
    if (reporting) return;
    reporting = true;
    Report().Forget();
}

Async::Task<> AssistantErrorComponent::Report() {
    // Clears the flag on every way out of the coroutine: a failed check, an unusable address, an
    // exception or the normal end. Without it one early return would leave the report buttons
    // dead.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{reporting};
    // The report leaves the app for a mail to strangers: a parent opens it, and only a parent who
    // passed the check sends the device's identifiers with it.
    const AgeCheckResult check = co_await ageCheck->Present(AgeCheckPlacement::LinkOut);
    if (check == AgeCheckResult::Failed) {
        Engine::Debug::Log("[Assistant] report: the age check was not passed");
        co_return;
    }
    // Only Failed stops the report. A result that is neither Failed nor Passed goes on, but the
    // mail then carries empty identifiers and the platform is not even asked for them.
    const bool withIdentifiers = check == AgeCheckResult::Passed;
    const std::string address = remoteConfigService->GetValue("mailUrl").StringValue();
    // Clamped as a 64-bit value before the narrowing, so a huge configured number cannot wrap into
    // a wrong int: 5000000 becomes 1048576, and -7 becomes -1.
    const auto limit = static_cast<int>(std::clamp<std::int64_t>(
        remoteConfigService->GetValue("reportContextCount").LongValue(), -1, 1 << 20));
    const AssistantReport report(Engine::AppInfo::Current().Version(), platform->PlatformName(),
                                 withIdentifiers ? platform->AdvertisingId() : "",
                                 withIdentifiers ? platform->InstallId() : "",
                                 assistantService->CurrentBody(), limit);
    const std::string body = report.GetFormattedReport();
    const auto link = Utils::Links::MailtoLink(address, "Report", body);
    // No link means no mail is opened and no report event is counted.
    if (!link) {
        Engine::Debug::LogWarning(
            "[Assistant] report: the support address is no mail address; nothing opened");
        co_return;
    }
    // Only the size of the body is logged, since the body may hold the conversation.
    Engine::Debug::Log("[Assistant] report " + address + " (" + std::to_string(body.size()) + " bytes)");
    platform->OpenLink(*link);
    // Analytics learns which app sent a report, never what the child and the pet said.
    analyticsService->TrackEvent(
        "assist", "report_press",
        Services::Analytics::MakeParameters(
            {{"messagesContext",
              EncodedPrefix(Utils::Links::PercentEncode(AssistantReport::FormatHeader(
                                Engine::AppInfo::Current().Version(), platform->PlatformName())),
                            kMessagesContextLength)}}));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
