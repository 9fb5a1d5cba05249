/*
 * Keeps the child's onboarding answers and the progress flags in save packages, and uses them with
 * remote settings to decide whether the questionnaire runs. The constructor registers the saved
 * type, and Bootstrap then fetches the packages and the settings. Before Bootstrap the getters for
 * the answers return empty values, while their setters throw. RunQuestionnaire shows the screen,
 * records its outcome and raises _dataUpdated; DeletePersonalizationData raises it too, after
 * resetting the record.
 */
#include "assistant_screen/onboarding/user_on_boarding_service.h"

#include <charconv>
#include <exception>
#include <utility>

#include "assistant/context/personalisation.h"
#include "assistant_screen/questionnaire/on_boarding_screen.h"
#include "di/container.h"
#include "engine/exceptions.h"
#include "engine/log.h"

namespace Services::UserOnBoarding {

using Placement = Services::UserOnBoarding::OnBoardingPlacement;
namespace Limits = TextSpeech::ChildTextLimits;

UserOnBoardingService::UserOnBoardingService(
    std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
    std::shared_ptr<SavingService::ISavingService> savingService,
    std::shared_ptr<Zorbin::Navigation::StackNavigator> overlayNavigator,
    std::shared_ptr<Backend::BackendService> backendService)
    : _remoteConfigService(std::move(remoteConfigService)),
      _savingService(std::move(savingService)),
      _overlayNavigator(std::move(overlayNavigator)),
      _backendService(std::move(backendService)) {
    // The other two services may be null: without the backend SaveNow does nothing, and without
    // the navigator RunQuestionnaire throws.
    if (!_remoteConfigService || !_savingService)
        throw System::ArgumentNullException(
            "UserOnBoardingService needs the remote configuration and the save packages");
    // Done in the constructor so that the type is known before Bootstrap asks for its package.
    PersonalizationData::RegisterSavedType();
}

void UserOnBoardingService::Bootstrap() {
    _personalization = _savingService->GetPackage<PersonalizationData>(PERSONALIZATION_DATA, {});
    _passed = _savingService->GetPackage<bool>(IS_ONBOARDING_PASSED, false);
    _skipped = _savingService->GetPackage<bool>(IS_ONBOARDING_SKIPPED, false);
    _started = _savingService->GetPackage<bool>(IS_ONBOARDING_STARTED, false);
    _doNotShowAfterUpdate = _savingService->GetPackage<bool>(DO_NOT_SHOW_AFTER_UPDATE, false);
    _greetPlayed = _savingService->GetPackage<bool>(IS_WAS_GREET_ONBOARDING, false);
    ReadRemoteSettings();
}

void UserOnBoardingService::ReadRemoteSettings() {
    // One guarded block: what was read before a failure stays, the rest keeps its initial value.
    try {
        _placement = ParsePlacement(_remoteConfigService->GetValue("onBoardingPlacement").StringValue());
        _enabled = _remoteConfigService->GetValue("showOnBoarding").BoolValue();
        // The raw text is looked at first, so an unset value leaves the table absent instead of
        // going through the typed conversion.
        const std::string emotions = _remoteConfigService->GetValue("onBoardingStepToEmotion").StringValue();
        if (!emotions.empty())
            _stepToEmotion = _remoteConfigService->GetValue<std::vector<Configs::OnBoardingStepToEmotion>>(
                "onBoardingStepToEmotion");
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
}

// Accepts the two exact names or a text that is entirely a 32-bit integer. "7" is kept as 7, while
// "7x" stops before the end and falls back to OnStart, as do an empty text, an unknown name and a
// number too large for the type.
Placement UserOnBoardingService::ParsePlacement(const std::string& text) {
    if (text == "OnStart") return Placement::OnStart;
    if (text == "OnGreet") return Placement::OnGreet;
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || last != end || text.empty()) return Placement::OnStart;
    // A number outside the enumeration is kept: it matches no start point.
    return static_cast<Placement>(number);
}

// The setters for the answers go through here, so a write before Bootstrap fails loudly instead of
// being lost.
PersonalizationData& UserOnBoardingService::Record() {
    if (!_personalization)
        throw System::InvalidOperationException("The onboarding service is written before its Bootstrap");
    return _personalization->Item();
}

// Returns a copy; changing it does not change the saved record.
std::optional<PersonalizationData> UserOnBoardingService::Personalization() const {
    if (!_personalization) return std::nullopt;
    return _personalization->Item();
}

std::string UserOnBoardingService::ChildName() const {
    return _personalization ? _personalization->Item().childName.value_or("") : "";
}
// The text is cleaned and held to the name limit before it enters the record, so readers get the
// cleaned form.
void UserOnBoardingService::SetChildName(std::string value) {
    Record().childName = TextSpeech::CleanChildText(value, Limits::Name);
}

std::string UserOnBoardingService::ParentWishes() const {
    return _personalization ? _personalization->Item().parentWishes.value_or("") : "";
}
void UserOnBoardingService::SetParentWishes(std::string value) {
    Record().parentWishes = TextSpeech::CleanChildText(value, Limits::Wishes);
}

std::int32_t UserOnBoardingService::ChildAge() const {
    return _personalization ? _personalization->Item().childAge : 0;
}
void UserOnBoardingService::SetChildAge(std::int32_t value) {
    Record().childAge = value;
}

std::vector<std::string> UserOnBoardingService::Topics() const {
    if (!_personalization) return {};
    return _personalization->Item().topics.value_or(std::vector<std::string>{});
}
// Replaces the whole list. The limit counts the topics kept, not those passed in: an entry that is
// empty after cleaning is dropped and takes no place. Duplicates are kept.
void UserOnBoardingService::SetTopics(std::vector<std::string> value) {
    std::vector<std::string> topics;
    for (const auto& topic : value) {
        if (topics.size() == Limits::Topics) break;
        auto clean = TextSpeech::CleanChildText(topic, Limits::Topic);
        if (!clean.empty()) topics.push_back(std::move(clean));
    }
    Record().topics = std::move(topics);
}

void UserOnBoardingService::SetFlag(const FlagPackage& package, bool value) {
    if (!package)
        throw System::InvalidOperationException("The onboarding service is written before its Bootstrap");
    package->SetItem(value);
}

// One set flag is enough to block the showing. StartOnboarding tests less: it does not look at the
// greet and after-update flags.
bool UserOnBoardingService::IsOnBoardingCanBeShowed() const {
    return !IsOnBoardingPassed() && !IsOnBoardingSkipped() && !IsWasGreetOnBoarding() &&
           !DoNotShowAfterUpdate() && IsOnBoardingEnabled();
}

// The first entry for a step wins if the table has several. No table and no matching entry both
// give nullopt.
std::optional<std::string> UserOnBoardingService::GetEmotionByStep(GreetOnBoardingStep step) const {
    if (!_stepToEmotion) return std::nullopt;
    for (const auto& entry : *_stepToEmotion)
        if (entry.type == step) return entry.emotion;
    return std::nullopt;
}

// Bootstrap fills all the packages, so this first check stops an early call before anything has
// been reset.
void UserOnBoardingService::DeletePersonalizationData() {
    if (!_personalization)
        throw System::InvalidOperationException("The onboarding service is written before its Bootstrap");
    _personalization->SetItem(PersonalizationData{});
    SetFlag(_passed, false);
    SetFlag(_skipped, false);
    SetFlag(_started, false);
    SetFlag(_doNotShowAfterUpdate, false);
    // Saved after the resets so that the stored profile already lacks the answers. Listeners are
    // told without waiting for the upload.
    SaveNow();
    _dataUpdated.Invoke();
}

// The coroutine lambda takes the store as a parameter and not as a capture: a parameter is kept in
// the coroutine's frame, while a capture would end with the temporary lambda, before the upload
// does.
void UserOnBoardingService::SaveNow() {
    if (!_backendService) return;
    // The save's local half is done before the upload starts; the upload fails only into the log.
    [](std::shared_ptr<Backend::BackendService> store) -> Async::Task<> {
        try {
            // Nobody awaits this detached task, so a failed upload has to be caught and logged
            // here.
            co_await store->Save();
        } catch (const std::exception&) {
            Engine::Debug::LogError("[Save] The profile without the child's data could not be uploaded");
        }
    }(_backendService)
                                                              .Forget();
}

Async::Task<> UserOnBoardingService::StartOnboarding() {
    if (!_enabled || IsOnBoardingPassed() || IsOnBoardingSkipped()) return Async::CompletedTask();
    return RunQuestionnaire();
}

Async::Task<> UserOnBoardingService::RunQuestionnaire() {
    if (!_overlayNavigator)
        throw System::InvalidOperationException("The questionnaire needs \"OverlayScreensNavigator\"");
    // The local copy keeps the navigator alive during the wait for the answers, which lasts as
    // long as the user takes.
    auto navigator = _overlayNavigator;
    auto screen = navigator->Push<UI::OnBoarding::OnBoardingScreen>();
    const bool completed = co_await screen->GetAwaiter();
    // An unfinished questionnaire counts as skipped, yet passed is set below in both cases, so
    // StartOnboarding does not show it again.
    SetIsOnBoardingSkipped(!completed);
    // The stack may have been emptied during the wait, and then there is nothing to pop.
    if (navigator->StackSize() > 0) navigator->Pop();
    SetIsOnBoardingPassed(true);
    SetIsOnBoardingStarted(true);
    _dataUpdated.Invoke();
}

void UserOnBoardingServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<UserOnBoardingService>().AsSingle().NonLazy();
}

}  // namespace Services::UserOnBoarding
