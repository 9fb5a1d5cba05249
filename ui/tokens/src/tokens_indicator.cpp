/*
 * Shows the token balance and a countdown, driven by the token service's update event. Each event
 * first fetches the restoration time, then either writes the balance at once or plays a sequence
 * of flash, arrows, counting number and light. The count on display lives in tweenTokensCount,
 * which the running sequence also reads and writes, so a new animation starts from the number on
 * screen. Inject has to come before Start, which does not subscribe without a token service.
 */
#include "ui/tokens/tokens_indicator.h"

#include <cstdlib>
#include <string>

#include "async/waits.h"
#include "engine/time.h"
#include "foundation/utils/convert_to_value_with_postfix.h"
#include "tween/transform_tweens.h"
#include "tween/ui_tweens.h"
#include "ui/utils/long_tween_extensions.h"

namespace UI::Components {
namespace {

using Services::Tokens::TokensUpdateReason;

// Drops the sign and pads to two digits: 5 and -5 both give "05".
std::string TwoDigits(int value) {
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    return digits;
}

void Transparent(const Engine::Ref<Engine::UI::Image>& image) {
    if (image) image->SetColor({1, 1, 1, 0});
}

}  // namespace

void TokensIndicator::Inject(Di::Container& container) {
    tokensService = container.Resolve<Services::Tokens::ITokensService>();
    // The rewards service is optional; without it Animate does not wait for a presentation.
    levelsRewardsService = container.TryResolve<Game::Services::LevelsRewards::ILevelsRewardsService>();
}

void TokensIndicator::Start() {
    // The red arrows' resting place serves both pairs of arrows, so the green ones are moved to it
    // as well when they play.
    if (f.redArrows) {
        auto position = f.redArrows->GetComponent<Engine::RectTransform>()->AnchoredPosition();
        initialArrowsPosition = {position.x, position.y, 0};
    }
    if (!tokensService) return;
    tokensService->TokenUpdate().AddListener({this, &TokensIndicator::HandleTokensUpdate});
    listening = true;
    for (const auto& image : {f.greenBg, f.redBg, f.greenArrows, f.redArrows}) Transparent(image);
    HandleTokensUpdate({tokensService->GetTokens(), TokensUpdateReason::Initial});
}

void TokensIndicator::OnDestroy() {
    // The flag is set only after subscribing, so this also covers a component whose Start never
    // ran or found no service.
    if (listening) tokensService->TokenUpdate().RemoveListener({this, &TokensIndicator::HandleTokensUpdate});
    if (seq) seq->Kill();
}

void TokensIndicator::HandleTokensUpdate(Services::Tokens::TokensUpdateData data) {
    OnTokensUpdate(data).Forget();
}

Async::Task<> TokensIndicator::OnTokensUpdate(Services::Tokens::TokensUpdateData data) {
    // Held across the co_await, because the component may be destroyed while the restoration time
    // is being fetched; the token then stops the method before it touches the labels.
    auto self = Engine::StrongRef(this);
    auto destroyed = DestroyCancellationToken();
    timeSpanLeft = co_await tokensService->GetRestorationTimeLeft();
    if (destroyed.IsCancellationRequested()) co_return;
    // The balance now, not the event's: a later change may have come meanwhile.
    const auto count = tokensService->GetTokens();
    if (data.Reason == TokensUpdateReason::Initial || data.Reason == TokensUpdateReason::Restoration) {
        ShowTokens(count);
        co_return;
    }
    co_await Animate(count);
}

// The one place that writes the count, so the field and the label stay in step; the field changes
// even without a label.
void TokensIndicator::ShowTokens(std::int32_t count) {
    tweenTokensCount = count;
    if (f.tokens) f.tokens->SetText(Utils::ConvertToValueWithPostfix::ConvertToText(count));
}

Async::Task<> TokensIndicator::Animate(std::int32_t to) {
    auto self = Engine::StrongRef(this);
    auto destroyed = DestroyCancellationToken();
    while (levelsRewardsService && levelsRewardsService->RewardsPresenting())
        co_await Async::NextFrame(Async::PlayerLoopTiming::Update, destroyed);
    co_await Async::DelaySeconds(0.1, false, Async::PlayerLoopTiming::Update, destroyed);
    // Only one sequence may drive the count and the images. The new one judges gain or loss from
    // the number shown now, which may lie partway through the old count.
    if (seq) seq->Kill();
    seq = Tween::Sequence::Create();

    const bool gain = tweenTokensCount < to;
    const auto& flash = gain ? f.greenBg : f.redBg;
    const auto& arrows = gain ? f.greenArrows : f.redArrows;
    if (flash) {
        auto flashSeq = Tween::Sequence::Create();
        flashSeq->Append(Tween::DOFade(flash, 1, f.fadeTime));
        // With the defaults the flash fades in until 0.25 s, holds until 1 s and is gone at 1.25
        // s, while the arrows are already gone at 1 s.
        flashSeq->AppendInterval(f.animationTime - f.fadeTime);
        flashSeq->Append(Tween::DOFade(flash, 0, f.fadeTime));
        seq->Insert(0, flashSeq);
    }
    if (arrows) {
        auto rect = arrows->GetComponent<Engine::RectTransform>();
        const Engine::Vector2 rest{initialArrowsPosition.x, initialArrowsPosition.y};
        const Engine::Vector2 target{rest.x + f.arrowsMoveTarget.x, rest.y + f.arrowsMoveTarget.y};
        // A killed sequence may have left the arrows partway.
        rect->SetAnchoredPosition(rest);
        auto arrowsSeq = Tween::Sequence::Create();
        arrowsSeq->Insert(0, Tween::DOFade(arrows, 1, f.fadeTime));
        // At least one pass, since the time is divided by this number. Four passes in 1 s take
        // 0.25 s each.
        const int repeats = std::max(1, f.arrowsMoveRepeats);
        // A gain runs from the offset back to rest, a loss from rest out to the offset; with the
        // default offset of 20 up, gains sink and losses rise.
        auto move =
            Tween::DOAnchorPos(rect, gain ? rest : target, f.animationTime / static_cast<float>(repeats))
                ->From(gain ? target : rest);
        move->SetEase(Tween::Ease::Linear);
        move->SetLoops(repeats, Tween::LoopType::Restart);
        arrowsSeq->Insert(0, move);
        arrowsSeq->Insert(f.animationTime - f.fadeTime, Tween::DOFade(arrows, 0, f.fadeTime));
        seq->Insert(0, arrowsSeq);
    }
    // The callbacks use this component directly, which is why OnDestroy kills the sequence.
    auto counter =
        Utils::TweenUtils::To([this] { return static_cast<std::int64_t>(tweenTokensCount); },
                              [this](std::int64_t value) { ShowTokens(static_cast<std::int32_t>(value)); },
                              to, f.animationTime, 1000);
    counter->SetEase(Tween::Ease::Linear);
    seq->Insert(0, counter);
    if (f.lighting) {
        // Counts half pulses, as each Yoyo loop goes one way. The defaults give 3 * 2 * 1 = 6
        // loops of 0.5 / 3 s, 1 s in all, and an even number ends at the starting scale.
        const int pulses = static_cast<int>(f.pulsePerSecond * 2 * f.animationTime);
        auto light = Tween::DOScale(f.lighting, f.pulseScale, 0.5f / f.pulsePerSecond);
        light->SetLoops(pulses, Tween::LoopType::Yoyo);
        seq->Insert(0, light);
    }
    seq->Play();
}

void TokensIndicator::Update() {
    // Runs on locally between events; each token event replaces it with the service's value.
    timeSpanLeft = timeSpanLeft - System::TimeSpan::FromSeconds(Engine::Time::DeltaTime());
    if (!f.timeLeft) return;
    f.timeLeft->SetText(TwoDigits(timeSpanLeft.Hours()) + ":" + TwoDigits(timeSpanLeft.Minutes()) + ":" +
                        TwoDigits(timeSpanLeft.Seconds()));
}

}  // namespace UI::Components
