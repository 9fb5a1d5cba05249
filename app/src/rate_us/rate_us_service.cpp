/*
 * Offers the rating modal at one remotely configured moment and handles the rating given there.
 * Once the configuration is in, three signals are each turned into a placement, a type with a
 * text, and TryPresent queues the modal when it equals the configured one. TryRequestReview then
 * announces the reward, sets the flag that stops later offers, and for a high enough rating starts
 * the store's review. The session's impression count and that flag are the state the two steps
 * share.
 */
#include "app/rate_us/rate_us_service.h"

#include <exception>
#include <string>
#include <utility>

#include "assistant/assistant_response_received.h"
#include "di/container.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_info.h"
#include "foundation/configs/remote_config_records.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "tutorials/tutorial_signals.h"
#include "ui/modals/rate_us/rate_us_modal.h"

namespace Services::RateUs {

namespace {

using Game::Services::Tutorial::TutorialStep;

// The configured text is compared with these names exactly, so changing a spelling here stops
// existing configurations from matching. A step outside the cases becomes its decimal number.
std::string StepName(TutorialStep step) {
    switch (step) {
        case TutorialStep::Assistant:
            return "Assistant";
        case TutorialStep::Makeup:
            return "Makeup";
        case TutorialStep::Orders:
            return "Orders";
        case TutorialStep::Accessory:
            return "Accessory";
        case TutorialStep::Camera:
            return "Camera";
        case TutorialStep::CameraMainScreen:
            return "CameraMainScreen";
        case TutorialStep::Slots:
            return "Slots";
        case TutorialStep::Tokens:
            return "Tokens";
        case TutorialStep::TokensOffer:
            return "TokensOffer";
    }
    return std::to_string(static_cast<int>(step));
}

}  // namespace

RateUsService::RateUsService(std::shared_ptr<Di::SignalBus> signalBus,
                             std::shared_ptr<Analytics::IAnalyticsService> analytics,
                             std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                             std::shared_ptr<Zorbin::Navigation::QueueNavigator> modalsNavigator,
                             std::shared_ptr<IStoreReview> storeReview)
    : _signalBus(std::move(signalBus)),
      _analytics(std::move(analytics)),
      _remoteConfigService(std::move(remoteConfigService)),
      _modalsNavigator(std::move(modalsNavigator)),
      _storeReview(std::move(storeReview)) {
    // The members are tested because the parameters have already been moved from. A null analytics
    // service is accepted.
    if (!_signalBus || !_remoteConfigService || !_modalsNavigator || !_storeReview)
        throw System::ArgumentNullException(
            "RateUsService needs the signal bus, remote configuration, the "
            "modals queue and the store review");
}

void RateUsService::Initialize() {
    InitializeAsync().Forget();
}

Async::Task<> RateUsService::InitializeAsync() {
    try {
        // Subscribing waits for the configuration, because TryPresent compares against what
        // ReadConfig stores. If the wait fails, nothing is subscribed and no signal brings up the
        // modal.
        co_await _remoteConfigService->InitializationAwaiter();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
        co_return;
    }
    ReadConfig();
    _signalBus->Subscribe<Game::Services::Bootstrap::GameBootstrappedSignal>([this] {
        TryPresent({RateUsPlacementType::StartSession, ""});
    });
    _signalBus->Subscribe<Game::Services::Tutorial::TutorialStepCompleted>(
        [this](const Game::Services::Tutorial::TutorialStepCompleted& signal) {
            TryPresent({RateUsPlacementType::TutorialStepComplete, StepName(signal.step)});
        });
    _signalBus->Subscribe<TextSpeech::AssistantResponseReceived>(
        [this](const TextSpeech::AssistantResponseReceived& signal) {
            TryPresent({RateUsPlacementType::AssistantResponse, std::to_string(signal.responseCount)});
        });
}

void RateUsService::ReadConfig() {
    try {
        _minRating = static_cast<int>(_remoteConfigService->GetValue("rateusMinRating").LongValue());
        _reward = static_cast<int>(_remoteConfigService->GetValue("rateusReward").LongValue());
        _maxImpressionsPerSession =
            static_cast<int>(_remoteConfigService->GetValue("rateusMaxImpressionsPerSession").LongValue());
        // An empty text reads as None.
        const auto configured = _remoteConfigService->GetValue<Configs::RateUsPlacement>("rateUsPlacement");
        _placement = {static_cast<RateUsPlacementType>(configured.PlacementType), configured.Value};
    } catch (const std::exception& error) {
        // One failed read resets the placement, while numbers read before the failure keep their
        // new values.
        Engine::Debug::LogException(error);
        _placement = {};
    }
}

// Type and text must both match. With AssistantResponse and "3" configured, the third response
// queues the modal, while the second and fourth do not. Only a queued modal counts as an
// impression: with a maximum of 1, the first match raises the count to 1 and later calls stop at
// the first test.
bool RateUsService::TryPresent(const RateUsPlacement& placement) {
    if (_impressions >= _maxImpressionsPerSession) return false;
    if (_flags.Get(kRated, false)) return false;
    if (_placement.PlacementType != placement.PlacementType) return false;
    if (_placement.Value != placement.Value) return false;
    _modalsNavigator->Enqueue<UI::Navigation::Root::ModalsNavigator::Modals::RateUsModal::RateUsModal>();
    ++_impressions;
    return true;
}

// The reward signal and the flag do not depend on the rating. With a minimum of 4, a 3 and a 4
// both earn the reward, but only the 4 asks for a review. The result says that a review was
// requested, not that it was shown.
bool RateUsService::TryRequestReview(int rating) {
    _signalBus->Fire(RateUsRated{_reward});
    _flags.Set(kRated, true);
    const bool review = rating >= _minRating;
    if (review) RequestNativeReview().Forget();
    return review;
}

Async::Task<> RateUsService::RequestNativeReview() {
    // The local copy keeps the store review alive across the wait, and nothing after it touches
    // the service's members.
    auto storeReview = _storeReview;
    bool started = false;
    try {
        started = co_await storeReview->RequestReviewFlow();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
    // A flow that threw and one that reported false end the same way, on the store page.
    if (!started)
        storeReview->OpenStorePage("market://details?id=" + Engine::AppInfo::Current().Identifier());
}

void RateUsServiceInstaller::InstallBindings(Di::Container& container) {
    // A binding made earlier wins, so a platform with its own store review must bind it before
    // this installer runs.
    if (!container.HasBinding<IStoreReview>()) container.BindInterfacesTo<DesktopStoreReview>().AsSingle();
    container.BindInterfacesAndSelfTo<RateUsService>().AsSingle().NonLazy();
    container.DeclareSignal<RateUsRated>().OptionalSubscriber();
}

}  // namespace Services::RateUs
