/*
 * Asks the user for one permission and reports the outcome through a task. The caller's choices
 * travel through the container: GetContextDecorator binds them and Inject reads them back.
 * Pressing the allow button starts the request, but the outcome is read from the permission
 * service when the app regains focus. The task completes after the modal has disappeared or when
 * it is destroyed, with the value _status has by then.
 */
#include "ui/modals/permission_request_modal.h"

#include <algorithm>
#include <chrono>

#include "async/waits.h"
#include "engine/objects/game_object.h"

namespace UI::Root::ModalsNavigator::Modals {

namespace {
constexpr const char* kCategory = "permission_modal";
}

Zorbin::Navigation::ContextDecorator PermissionRequestModal::GetContextDecorator(
    PermissionType permissionType, std::string source, bool force) {
    // The lambda is not mutable, so binding copies the captured source instead of moving it out,
    // and the decorator can be applied more than once.
    return [permissionType, source = std::move(source), force](Di::Container& container) {
        container.Bind<PermissionType>().FromValue(permissionType);
        container.Bind<bool>().WithId(IS_FORCE_REQUEST).FromValue(force);
        container.Bind<std::string>().WithId(SOURCE).FromValue(source);
    };
}

// Hands out a task that is still pending while the modal is open, unlike the service method of the
// same name, which answers at once with a bool.
Async::Task<bool> PermissionRequestModal::GetPermissionStatus() {
    return _permissionRequestTCS.Task();
}

void PermissionRequestModal::SetContent(Engine::Ref<Engine::UI::Text> header,
                                        Engine::Ref<Engine::UI::Text> desctiption,
                                        Engine::Ref<Engine::UI::Image> image,
                                        Engine::Ref<Engine::UI::Button> modalButton,
                                        std::vector<Settings> settings) {
    _header = std::move(header);
    _desctiption = std::move(desctiption);
    _image = std::move(image);
    _modalButton = std::move(modalButton);
    _settings = std::move(settings);
}

void PermissionRequestModal::Inject(Di::Container& container) {
    DefaultModal::Inject(container);
    _signalBus = container.Resolve<Di::SignalBus>();
    _analyticsService = container.Resolve<Services::Analytics::IAnalyticsService>();
    _remoteConfigService = container.Resolve<Services::RemoteConfig::IRemoteConfigService>();
    _permissionService = container.Resolve<Services::Permissions::IPermissionService>();
    // The type is mandatory and dereferenced directly, whereas source and force fall back to an
    // empty string and false when nothing is bound.
    _permissionType = *container.Resolve<PermissionType>();
    source = container.ValueOr<std::string>(SOURCE, "");
    _force = container.ValueOr<bool>(IS_FORCE_REQUEST, false);
}

void PermissionRequestModal::Start() {
    DefaultModal::Start();
    StartAsync().Forget();
}

Async::Task<> PermissionRequestModal::StartAsync() {
    auto self = Engine::StrongRef(this);
    // Taken before the first wait so that destroying the modal can end the delay below.
    auto token = DestroyCancellationToken();
    if (_permissionService->GetPermissionStatus(_permissionType)) {
        _status = true;
        DequeueSelf();
    }
    ShowSettings();
    _signalBus->Subscribe<Services::AppState::AppStateChangeSignal>(
        this, &PermissionRequestModal::OnAppStateChange);
    // Lets OnDestroy tell whether there is a subscription to remove; a modal destroyed before
    // Start has none.
    _subscribed = true;
    _modalButton->OnClick().AddListener({this, &PermissionRequestModal::OnAllowClick});
    TrackModalEvent("shown");
    // The delay is in seconds and clamped below: a configured 2.5 hides the close buttons for 2.5
    // seconds, while -1 becomes 0.
    const double delay = _remoteConfigService->GetValue(kCloseButtonDelayKey).DoubleValue();
    SetCloseButtonsActive(false);
    co_await Async::Delay(std::chrono::duration<double>(std::max(delay, 0.0)), false,
                          Async::PlayerLoopTiming::Update, token);
    SetCloseButtonsActive(true);
}

void PermissionRequestModal::ShowSettings() {
    auto entry = std::find_if(_settings.begin(), _settings.end(),
                              [this](const Settings& settings) { return settings.type == _permissionType; });
    // With no matching entry, the texts and image stay as the template made them.
    if (entry == _settings.end()) return;
    _header->SetText(entry->headerText);
    _desctiption->SetText(entry->descriptionText);
    _image->SetSprite(entry->sprite);
}

void PermissionRequestModal::OnAllowClick() {
    RequestPermissionAsync().Forget();
}

Async::Task<> PermissionRequestModal::RequestPermissionAsync() {
    auto self = Engine::StrongRef(this);
    TrackModalEvent("allow_pressed");
    // The outcome arrives with the focus; the answer itself is not used.
    co_await _permissionService->TryGetPermission(_permissionType);
}

void PermissionRequestModal::OnAppStateChange(const Services::AppState::AppStateChangeSignal& signal) {
    // Losing focus is ignored, since the user may just be leaving for the system prompt or
    // settings; the status is read on return.
    if (!signal.HasFocus) return;
    _status = _permissionService->GetPermissionStatus(_permissionType);
    TrackModalEvent(_status ? "accept" : "decline");
    // A granted permission closes the modal in either mode. A refusal closes it when _force is
    // false and keeps it open when _force is true, so the user can press the button again.
    if (_status || !_force) DequeueSelf();
}

// Works in forced mode too. _status is left alone, so the task reports the last status read.
void PermissionRequestModal::HandleCloseButtonClick() {
    TrackModalEvent("close_pressed");
    DequeueSelf();
}

void PermissionRequestModal::OnDisappear(Action onComplete) {
    auto self = Engine::StrongRef(this);
    // The result is set after the base class has finished disappearing and onComplete has run, so
    // code awaiting the answer does not resume while the popup is still fading. The captured self
    // keeps the modal alive until then.
    DefaultModal::OnDisappear([self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        self->CompleteResult();
    });
}

void PermissionRequestModal::OnDestroy() {
    if (_subscribed)
        _signalBus->TryUnsubscribe<Services::AppState::AppStateChangeSignal>(
            this, &PermissionRequestModal::OnAppStateChange);
    // The button can be gone before the modal during teardown, so it is locked first.
    if (auto button = _modalButton.Lock())
        button->OnClick().RemoveListener({this, &PermissionRequestModal::OnAllowClick});
    // A modal that goes without its disappearance (its navigator torn down) still answers.
    CompleteResult();
    DefaultModal::OnDestroy();
}

void PermissionRequestModal::SetCloseButtonsActive(bool active) {
    for (const auto& button : _closeButtons)
        if (auto alive = button.Lock()) alive->GameObject().SetActive(active);
}

void PermissionRequestModal::TrackModalEvent(const std::string& action) {
    _analyticsService->TrackEvent(
        kCategory, action,
        Services::Analytics::MakeParameters(
            {{"permission_type", std::string(Services::Permissions::PermissionTypeName(_permissionType))},
             {"placement", source}}));
}

void PermissionRequestModal::CompleteResult() {
    // Reached from both OnDisappear and OnDestroy. TrySetResult ignores the second call, so the
    // first result stands.
    _permissionRequestTCS.TrySetResult(_status);
}

}  // namespace UI::Root::ModalsNavigator::Modals
