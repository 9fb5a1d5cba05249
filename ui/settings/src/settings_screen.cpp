/*
 * Runs the parents' settings page: clicks start coroutine flows, and the flows pass the gate and
 * then call the services. Inject fetches the services and fills the controls in, Awake hooks the
 * controls up and OnDestroy unhooks them. TryResolve may leave a service null, so its uses are
 * guarded. A flow that needs the screen after a wait holds a strong reference to it, and checks
 * IsDestroyed before it refreshes the buttons.
 */
#include "ui/settings/settings_screen.h"

#include <exception>
#include <utility>

#include "di/container.h"
#include "engine/log.h"
#include "foundation/utils/link_checks.h"
#include "profile/backend/backend_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/settings/delete_personalization_modal_check.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

using UI::Shell::AgeCheck::AgeCheckPlacement;
using UI::Shell::AgeCheck::AgeCheckResult;
using AuthScreenState = Services::Backend::BackendService::AuthScreenState;

namespace {

// A control that the template did not set is skipped.
void Show(const Engine::Ref<Engine::UI::Button>& button, bool shown) {
    if (button) button->GameObject().SetActive(shown);
}

}  // namespace

void SettingsScreen::Inject(Di::Container& container) {
    SettingsScreenBase::Inject(container);
    _settingsService = container.TryResolve<Services::Settings::ISettingsService>();
    _adsService = container.TryResolve<Services::Ads::IAdsService>();
    _remoteConfigService = container.TryResolve<Services::RemoteConfig::IRemoteConfigService>();
    _backendService = container.TryResolve<Services::Backend::IBackendService>();
    _savingService = container.TryResolve<Services::SavingService::ISavingService>();
    userOnBoardingService = container.TryResolve<Services::UserOnBoarding::IUserOnBoardingService>();
    rootModals = container.TryResolveId<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::RootModals);
    _ageCheckAlertPresenter = container.TryResolve<UI::Shell::AgeCheck::AgeCheckAlertPresenter>();
    _links = container.TryResolve<Sdk::ISystemLinks>();
    _developerTools = container.TryResolve<Utils::DeveloperTools::IDeveloperTools>();

    if (_settingsService) {
        if (_controls.sound) _controls.sound->SetState(_settingsService->GetMusicStatus());
        if (_controls.vibrations) _controls.vibrations->SetState(_settingsService->GetVibrationStatus());
    }
    // The flag keeps a second Inject from adding the listener twice, and tells OnDestroy whether
    // there is one to remove.
    if (userOnBoardingService && !_dataUpdatedListening) {
        userOnBoardingService->DataUpdated().AddListener(
            {this, &SettingsScreen::RefreshPersonalizationButtons});
        _dataUpdatedListening = true;
    }
    // Without a questionnaire service this hides both personal-data buttons.
    RefreshPersonalizationButtons();
    RefreshLoginButton();
    // Not awaited, so Inject does not depend on the id; the text changes when the id comes.
    ShowUserId().Forget();
}

void SettingsScreen::Awake() {
    SettingsScreenBase::Awake();
    // The subscriptions capture this reference and lock it on each change, so a change that comes
    // after the screen is gone writes nothing. They read the service at the time of the change, so
    // it does not matter whether Inject has run yet.
    Engine::Ref<SettingsScreen> self(this);
    if (_controls.sound)
        _soundSubscription = _controls.sound->OnStateChange().Subscribe([self](const bool& state) {
            if (auto screen = self.Lock(); screen && screen->_settingsService)
                screen->_settingsService->SetMusicStatus(state);
        });
    if (_controls.vibrations)
        _vibrationsSubscription = _controls.vibrations->OnStateChange().Subscribe([self](const bool& state) {
            if (auto screen = self.Lock(); screen && screen->_settingsService)
                screen->_settingsService->SetVibrationStatus(state);
        });
    ForEachButton([this](const Engine::Ref<Engine::UI::Button>& button, Handler handler) {
        if (button) button->OnClick().AddListener({this, handler});
    });
}

void SettingsScreen::OnDestroy() {
    if (_soundSubscription) _soundSubscription->Dispose();
    if (_vibrationsSubscription) _vibrationsSubscription->Dispose();
    ForEachButton([this](const Engine::Ref<Engine::UI::Button>& button, Handler handler) {
        if (auto locked = button.Lock()) locked->OnClick().RemoveListener({this, handler});
    });
    if (userOnBoardingService && _dataUpdatedListening)
        userOnBoardingService->DataUpdated().RemoveListener(
            {this, &SettingsScreen::RefreshPersonalizationButtons});
    _dataUpdatedListening = false;
    SettingsScreenBase::OnDestroy();
}

// The single list of buttons and their handlers. A button left out of it gets no click handler;
// one added here is hooked by Awake and unhooked by OnDestroy.
void SettingsScreen::ForEachButton(
    const std::function<void(const Engine::Ref<Engine::UI::Button>&, Handler)>& visit) const {
    visit(_controls.headerButton, &SettingsScreen::HeaderClicked);
    visit(_controls.loginButton, &SettingsScreen::LoginClicked);
    visit(_controls.supportButton, &SettingsScreen::SupportClicked);
    visit(_controls.termsButton, &SettingsScreen::TermsClicked);
    visit(_controls.policyButton, &SettingsScreen::PolicyClicked);
    visit(_controls.userIdButton, &SettingsScreen::UserIdClicked);
    visit(_controls.deletePersonalizationButton, &SettingsScreen::DeleteClicked);
    visit(_controls.rePersonalizeButton, &SettingsScreen::RePersonalizeClicked);
}

void SettingsScreen::OnBecameActive(Zorbin::Navigation::Action onComplete) {
    SettingsScreenBase::OnBecameActive(std::move(onComplete));
    GameObject().SetActive(true);
    // The questionnaire's state is read again on each activation, so the buttons are right even if
    // it changed without an event.
    RefreshPersonalizationButtons();
}

void SettingsScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    // Hidden before the base receives the callback, so whoever waits for onComplete finds the page
    // already off.
    GameObject().SetActive(false);
    SettingsScreenBase::OnBecameInactive(std::move(onComplete));
}

void SettingsScreen::ResetAll() {
    if (_backendService) _backendService->Restart();
}

// Shows at most one of the two buttons. With the questionnaire disabled both hide, even if it was
// passed. Otherwise delete needs answers to delete: passed = true and skipped = true gives
// deleteShown = false, so the page offers to answer again.
void SettingsScreen::RefreshPersonalizationButtons() {
    bool deleteShown = false, rePersonalizeShown = false;
    if (userOnBoardingService && userOnBoardingService->IsOnBoardingEnabled()) {
        const bool passed = userOnBoardingService->IsOnBoardingPassed();
        deleteShown = passed && !userOnBoardingService->IsOnBoardingSkipped();
        rePersonalizeShown = !deleteShown;
    }
    Show(_controls.deletePersonalizationButton, deleteShown);
    Show(_controls.rePersonalizeButton, rePersonalizeShown);
}

// Sign-in shows when the saved state is readable and not Complete, and the remote switch is on. An
// exception from either read is logged and leaves the button hidden, because shown is assigned
// only after the whole expression.
void SettingsScreen::RefreshLoginButton() {
    bool shown = false;
    try {
        auto state = _savingService ? _savingService->GetPackage<AuthScreenState>(
                                          std::string(Services::Backend::BackendService::ShowAuthScreenKey),
                                          AuthScreenState::Default)
                                    : nullptr;
        shown = state && state->Item() != AuthScreenState::Complete && _remoteConfigService &&
                _remoteConfigService->GetValue("showLoginButton").BoolValue();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[Settings] Sign-in state unreadable: ") + error.what());
    }
    Show(_controls.loginButton, shown);
}

void SettingsScreen::HeaderClicked() {
    // The count is not reset, so presses add up for as long as this screen object lives: the ninth
    // gives 9 >= 10, which is false, and the tenth and later ones pass.
    if (++headerClickCounter >= HeaderPressesForDebugMenu) OpenDebugMenu().Forget();
}

void SettingsScreen::SupportClicked() {
    const std::string address = RemoteText("mailUrl");
    auto link = Utils::Links::MailtoLink(address);
    if (!link) {
        Engine::Debug::LogWarning("[Settings] Refused the support mail: \"mailUrl\" is no valid address");
        return;
    }
    OpenLink(std::move(*link)).Forget();
}

Async::Task<> SettingsScreen::OpenWebLink(std::string key) {
    std::string url = RemoteText(key);
    if (!Utils::Links::IsSafeWebLink(url)) {
        Engine::Debug::LogWarning("[Settings] Refused to open \"" + key + "\": not an https address");
        co_return;
    }
    co_await OpenLink(std::move(url));
}

// The link is taken by value because it is used after the wait for the gate, when a caller's
// string could be gone.
Async::Task<> SettingsScreen::OpenLink(std::string link) {
    auto self = Engine::StrongRef(this);
    if (!co_await PassGate(AgeCheckPlacement::LinkOut)) co_return;
    if (_links)
        _links->OpenUrl(link);
    else
        Engine::Debug::LogError("[Settings] No link opener to open a link with");
}

Async::Task<bool> SettingsScreen::PassGate(AgeCheckPlacement placement) {
    // The local copy keeps the presenter alive through the wait, whatever happens to the screen.
    auto presenter = _ageCheckAlertPresenter;
    if (!presenter) {
        Engine::Debug::LogError("[Settings] No age gate: the parents' area stays closed");
        co_return false;
    }
    // Only Failed closes the area; another result lets the flow go on.
    co_return co_await presenter->Present(placement) != AgeCheckResult::Failed;
}

Async::Task<> SettingsScreen::SignInFlow() {
    auto self = Engine::StrongRef(this);
    // The service is tested first, so without it the gate is not asked at all.
    if (!_backendService || !co_await PassGate(AgeCheckPlacement::SignIn)) co_return;
    // The account restarts the app itself when the sign-in took another profile.
    co_await _backendService->ShowAuthInvitation(true);
    // The sign-in may have changed the saved state, so the button is worked out again.
    if (!IsDestroyed()) RefreshLoginButton();
}

Async::Task<> SettingsScreen::DeleteFlow() {
    auto self = Engine::StrongRef(this);
    // Both services are copied before the first wait and tested before the gate: a parent is not
    // asked to pass it for a flow that cannot finish.
    auto onBoarding = userOnBoardingService;
    auto modals = rootModals;
    if (!onBoarding || !modals || !co_await PassGate(AgeCheckPlacement::DeletePersonalData)) co_return;
    auto modal = modals->Enqueue<DeletePersonalizationModalCheck>();
    const bool confirmed = co_await modal->GetAwaiter();
    // This very confirmation leaves, never whatever modal is at the head by now.
    modals->Dequeue(Engine::Ref<Zorbin::Navigation::QueueScreen>(modal));
    // A yes counts even if the page was destroyed meanwhile; only the button refresh depends on
    // the screen.
    if (confirmed) onBoarding->DeletePersonalizationData();
    if (!IsDestroyed()) RefreshPersonalizationButtons();
}

// Drops the old answers right after the gate, with no confirmation in between, and then splits by
// placement. OnStart runs the questionnaire at once and waits for it with the page still open.
// Otherwise the page closes and the questionnaire is requested.
Async::Task<> SettingsScreen::RePersonalizeFlow() {
    auto self = Engine::StrongRef(this);
    auto onBoarding = userOnBoardingService;
    if (!onBoarding || !co_await PassGate(AgeCheckPlacement::RePersonalize)) co_return;
    onBoarding->DeletePersonalizationData();
    if (onBoarding->OnBoardingPlacement() == Services::UserOnBoarding::OnBoardingPlacement::OnStart) {
        co_await onBoarding->StartOnboarding();
        if (!IsDestroyed()) RefreshPersonalizationButtons();
        co_return;
    }
    onBoarding->SetIsWasGreetOnBoarding(false);
    if (!IsDestroyed()) {
        RefreshPersonalizationButtons();
        Close();
    }
    // Comes after Close, so the page is told to leave before the request goes out. It is sent even
    // if the page was already destroyed.
    onBoarding->RequestPersonalization();
}

Async::Task<> SettingsScreen::OpenDebugMenu() {
    auto self = Engine::StrongRef(this);
    auto ads = _adsService;
    if (!ads) co_return;
    if (!_debugBuild) {
        // A child tapping the title ten times must not reach developer tools: the switch asks the
        // parents' check before it turns on, and an open switch still asks it here.
        auto tools = _developerTools;
        if (!tools) co_return;
        // One check is enough: a switch turned on just now had its own parents' check, so the gate
        // is asked only when the switch was on already.
        if (!tools->IsAllowed()) {
            if (!co_await tools->RequestAccess()) co_return;
        } else if (!co_await PassGate(AgeCheckPlacement::LinkOut)) {
            co_return;
        }
        // The check above may have waited, and a page that was torn down meanwhile opens no menu.
        if (IsDestroyed()) co_return;
    }
    ads->ShowDebugMenu();
}

Async::Task<> SettingsScreen::ShowUserId() {
    auto self = Engine::StrongRef(this);
    if (!_backendService || !_controls.userId) co_return;
    try {
        const std::string id = co_await _backendService->GetUserId();
        // The text is locked again after the wait, as it may have been destroyed by then. The
        // underline tags need the rich text that the template turns on.
        if (auto text = _controls.userId.Lock()) text->SetText("id: <u>" + id + "</u>");
    } catch (const std::exception& error) {
        // The text keeps the template's; the other controls work without it.
        Engine::Debug::LogWarning(std::string("[Settings] No user id: ") + error.what());
    }
}

Async::Task<> SettingsScreen::CopyUserId() {
    auto self = Engine::StrongRef(this);
    if (!_backendService || !_links) co_return;
    std::string id;
    try {
        // The id is fetched again and not read from the label, which holds a prefix and tags, or
        // still the template's placeholder.
        id = co_await _backendService->GetUserId();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("[Settings] No user id to copy: ") + error.what());
        co_return;
    }
    _links->CopyToClipboard(id);
}

// A missing service and an unreadable value both give an empty string, so callers need no error
// path of their own: the link checks refuse it.
std::string SettingsScreen::RemoteText(const std::string& key) {
    if (!_remoteConfigService) return {};
    try {
        return _remoteConfigService->GetValue(key).StringValue();
    } catch (const std::exception& error) {
        Engine::Debug::LogError("[Settings] \"" + key + "\" unreadable: " + error.what());
        return {};
    }
}

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
