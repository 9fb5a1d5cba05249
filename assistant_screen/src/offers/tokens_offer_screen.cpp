/*
 * Runs the token offer screen from opening to its result. Awake reports the showing and starts two
 * detached coroutines: one fills the card from remote configuration and then times the close
 * button, the other repeats the attention animation. A click on the card leads to a rewarded
 * video, and a watched one sets result, which the close button or OnDestroy passes to the awaiter.
 * OnDestroy cancels cts to stop the timed loops. The coroutines hold a strong reference to the
 * screen, so its fields stay valid across their waits.
 */
#include "assistant_screen/offers/tokens_offer_screen.h"

#include <chrono>

#include "assistant_screen/offers/tokens_video_reward.h"
#include "async/exceptions.h"
#include "async/waits.h"
#include "di/container.h"
#include "engine/random.h"
#include "tween/ease.h"
#include "tween/sequence.h"
#include "tween/transform_tweens.h"

namespace UI::Navigation::Screens::TokensOffer {

namespace {

using namespace std::chrono_literals;

constexpr float kPulseScale = 1.05f;
constexpr float kPulseUpSeconds = 0.15f;
constexpr float kPulseDownSeconds = 0.5f;
constexpr auto kPulseStart = 100ms;
constexpr auto kPulseStep = 160ms;
constexpr auto kPulsePause = 6000ms;
constexpr auto kShakeStart = 1000ms;
constexpr float kShakeSeconds = 0.15f;
constexpr float kShakeBackSeconds = 0.2f;

// Accepts an empty pointer, because the slots in pulses are null until their first round and shake
// is null until its first run.
void Kill(const Tween::TweenPtr& tween) {
    if (tween) tween->Kill();
}

}  // namespace

// The returned decorator owns its own copy of the placement, so it can run after the caller's
// string is gone. Inject reads the value back under the same id.
Zorbin::Navigation::ContextDecorator TokensOfferScreen::GetContextDecorator(std::string placement) {
    return [placement = std::move(placement)](Di::Container& container) {
        container.Bind<std::string>().WithId(PLACEMENT_ID).FromValue(placement);
    };
}

void TokensOfferScreen::SetFields(TokenOfferCardMarkConfigSet markConfigs,
                                  Engine::Ref<Engine::UI::Button> close,
                                  Engine::Ref<Engine::UI::ScrollRect> scroll,
                                  Engine::Ref<FreeTokensOfferCard> card,
                                  std::vector<Engine::Ref<Engine::RectTransform>> targets) {
    cardMarkConfigSet = std::move(markConfigs);
    closeButton = std::move(close);
    scrollRect = std::move(scroll);
    freeTokensCard = std::move(card);
    animateTargets = std::move(targets);
}

void TokensOfferScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    remoteConfigService = container.Resolve<Services::RemoteConfig::IRemoteConfigService>();
    adsMonetizationService = container.Resolve<Game::Services::AdsMonetization::IAdsMonetizationService>();
    tokensService = container.Resolve<Services::Tokens::ITokensService>();
    analyticsService = container.Resolve<Services::Analytics::IAnalyticsService>();
    // Without the binding the placement is "unknown", so the events still carry the parameter.
    placement = container.ValueOr<std::string>(PLACEMENT_ID, "unknown");
}

Services::Analytics::AnalyticsParametersPtr TokensOfferScreen::PlacementParameters() const {
    // The place that opened the screen is the only parameter: nothing about the child goes with it.
    return Services::Analytics::MakeParameters({{"placement", placement}});
}

void TokensOfferScreen::Awake() {
    StackScreen::Awake();
    analyticsService->TrackEvent(OfferAnalyticsCategory, "show", PlacementParameters());
    SetupCards().Forget();
    if (closeButton) {
        // Hidden from the start; ShowCloseButtonLater turns it on once the remote delay has
        // passed.
        closeButton->GameObject().SetActive(false);
        closeButton->OnClick().AddListener({this, &TokensOfferScreen::OnCloseButtonClick});
    }
    PulseLoop(cts.Token()).Forget();
}

void TokensOfferScreen::OnDestroy() {
    // Cancelled before the tweens are killed, so that the loops do not go on to start new ones on
    // a screen being torn down.
    cts.Cancel();
    for (const auto& pulse : pulses) Kill(pulse);
    Kill(shake);
    if (closeButton) closeButton->OnClick().RemoveListener({this, &TokensOfferScreen::OnCloseButtonClick});
    if (freeTokensCard) freeTokensCard->OnCardClick().RemoveListener({this, &TokensOfferScreen::OnCardClick});
    // A screen taken away by other means than its close button still ends its waiters.
    awaiter.TrySetResult(result);
    StackScreen::OnDestroy();
}

Async::Task<> TokensOfferScreen::SetupCards() {
    auto self = Engine::StrongRef(this);
    auto destroyed = DestroyCancellationToken();
    closeButtonDelay = static_cast<int>(remoteConfigService->GetValue(CloseButtonDelayKey).LongValue());
    const auto record = TokensOfferCardData::Read(*remoteConfigService, FreeCardDataKey);
    const auto markConfig = cardMarkConfigSet.GetMarkConfig(record.markType);
    if (freeTokensCard) {
        freeTokensCard->Initialize(record, markConfig);
        freeTokensCard->OnCardClick().AddListener({this, &TokensOfferScreen::OnCardClick});
    }
    try {
        co_await Async::NextFrame(Async::PlayerLoopTiming::Update, destroyed);
    } catch (const Async::OperationCanceledException&) {
        // A screen destroyed during the one-frame wait ends here, and its close button timer is
        // not started.
        co_return;
    }
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
    ShowCloseButtonLater(cts.Token()).Forget();
}

Async::Task<> TokensOfferScreen::ShowCloseButtonLater(Async::CancellationToken token) {
    auto self = Engine::StrongRef(this);
    try {
        // The delay is configured in seconds: 5 becomes 5000 ms. The LL suffix makes the product
        // 64-bit, since an int would overflow above about 2.1 million seconds.
        co_await Async::Delay(std::chrono::milliseconds(closeButtonDelay * 1000LL), false,
                              Async::PlayerLoopTiming::Update, token);
    } catch (const Async::OperationCanceledException&) {
        co_return;
    }
    if (!token.IsCancellationRequested() && closeButton) closeButton->GameObject().SetActive(true);
}

// Each round scales the targets one after another, 160 ms apart. A single pulse lasts 0.15 + 0.5 =
// 0.65 s, so neighbouring pulses overlap like a wave. With five targets a round takes about 5 *
// 160 + 6000 = 6800 ms, including the pause.
Async::Task<> TokensOfferScreen::PulseLoop(Async::CancellationToken token) {
    auto self = Engine::StrongRef(this);
    try {
        co_await Async::Delay(kPulseStart, false, Async::PlayerLoopTiming::Update, token);
        // Slot i belongs to target i. The size is set once, so animateTargets must not grow while
        // the loop runs.
        pulses.resize(animateTargets.size());
        while (!token.IsCancellationRequested()) {
            for (std::size_t i = 0; i < animateTargets.size(); ++i) {
                const auto& target = animateTargets[i];
                if (target) {
                    // The previous sequence of this target is stopped first, as two of them would
                    // compete for the same scale. A target that is gone is passed over but still
                    // takes up its 160 ms.
                    Kill(pulses[i]);
                    Tween::TransformRef transform(target.Lock());
                    pulses[i] = Tween::Sequence::Create()
                                    ->Append(Tween::DOScale(transform, kPulseScale, kPulseUpSeconds)
                                                 ->SetEase(Tween::Ease::Linear))
                                    ->Append(Tween::DOScale(transform, 1.f, kPulseDownSeconds)
                                                 ->SetEase(Tween::Ease::OutSine));
                }
                co_await Async::Delay(kPulseStep, false, Async::PlayerLoopTiming::Update, token);
            }
            // Not awaited, so the shake runs inside the pause: 1 s of waiting and 0.5 s of
            // movement end well before the next round.
            Shake(token).Forget();
            co_await Async::Delay(kPulsePause, false, Async::PlayerLoopTiming::Update, token);
        }
    } catch (const Async::OperationCanceledException&) {
    }
}

Async::Task<> TokensOfferScreen::Shake(Async::CancellationToken token) {
    auto self = Engine::StrongRef(this);
    try {
        co_await Async::Delay(kShakeStart, false, Async::PlayerLoopTiming::Update, token);
    } catch (const Async::OperationCanceledException&) {
        co_return;
    }
    // Checked after the wait, because the card may have gone during that second.
    if (!freeTokensCard) co_return;
    Tween::TransformRef transform(&freeTokensCard->Transform());
    Kill(shake);
    auto sequence = Tween::Sequence::Create();
    // The three swings take 0.05, 0.1 and 0.15 s, each slower than the one before; the return adds
    // 0.2 s, which makes 0.5 s in all.
    for (int step = 1; step <= 3; ++step) {
        // Alternately one way and the other, by one or two degrees.
        const float angle = static_cast<float>(Engine::Random::Range(1, 3)) * (step % 2 == 1 ? 1.f : -1.f);
        sequence->Append(
            Tween::DOLocalRotate(transform, {0, 0, angle}, kShakeSeconds * static_cast<float>(step) / 3.f));
    }
    // The angles are absolute targets, so without this last step the card would stay tilted.
    sequence->Append(Tween::DOLocalRotate(transform, {0, 0, 0}, kShakeBackSeconds));
    shake = sequence;
}

void TokensOfferScreen::OnCardClick(OfferCardClick click) {
    TryReceiveOffer(click.type).Forget();
}

// Handles free offers and ignores other types. A watched video does not close the screen: it sets
// result, which is delivered when the screen closes.
Async::Task<> TokensOfferScreen::TryReceiveOffer(Services::Tokens::TokenType type) {
    auto self = Engine::StrongRef(this);
    if (type != Services::Tokens::TokenType::Free) co_return;
    // Clears the notice left by an earlier failed attempt before the next one starts.
    if (freeTokensCard) freeTokensCard->SetVideoUnavailable(false);
    const bool watched = co_await WatchVideoForTokens(adsMonetizationService, tokensService, VideoPlacement);
    if (watched) {
        result = true;
        co_return;
    }
    // The screen may have been closed while the video was pending, and then the card is left
    // alone.
    if (!closed && freeTokensCard) freeTokensCard->SetVideoUnavailable(true);
}

void TokensOfferScreen::OnCloseButtonClick() {
    // One close per screen, however many taps reach the button before it goes.
    if (closed) return;
    closed = true;
    analyticsService->TrackEvent(OfferAnalyticsCategory, "close", PlacementParameters());
    if (auto navigator = Navigator()) navigator->Back();
    // OnDestroy also tries to complete the awaiter, with the same result, so it does not matter
    // which of the two comes first.
    awaiter.TrySetResult(result);
}

Engine::Ref<TokensOfferScreen> TokensOfferScreenPresenter::Present(const std::string& placement) {
    return navigator->Push<TokensOfferScreen>(TokensOfferScreen::GetContextDecorator(placement));
}

// The analytics parameters are accepted but not used; the screen builds its own from the
// placement.
Engine::Ref<TokensOfferScreen> TokensOfferScreenPresenter::Present(
    const std::string& placement, Services::Analytics::AnalyticsParametersPtr) {
    return Present(placement);
}

void TokensOfferInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<TokensOfferScreenPresenter>().AsSingle().NonLazy();
}

}  // namespace UI::Navigation::Screens::TokensOffer
