/*
 * Drives a face and a body animator together, with reactions on layer 0, talking on layer 1 and
 * blinks at random intervals. The constructor starts three background tasks, for blinking, for
 * talking clips and for the talking layer's weight, and they run until Dispose cancels their
 * sources. A reaction sets a trigger on both animators and waits for the length of the state
 * entered. SetTalkingLayerWeight records a target and a speed, and the weight task moves the layer
 * there frame by frame.
 */
#include "pet/reactions/reactions_view.h"

#include <algorithm>

#include "async/suppress.h"
#include "async/waits.h"
#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/time.h"

namespace Game::Mooble::View::Reactions {

using ::Game::Customization::CustomizationType;

namespace {

constexpr int kReactionLayer = 0;
constexpr int kTalkingLayer = 1;

// The hash is computed on the first call and kept, so the name is not hashed again.
int TeethHash() {
    static const int hash = TriggerHash(AnimationTriggerName::ShowTeeth);
    return hash;
}
int IdleHash() {
    static const int hash = TriggerHash(AnimationTriggerName::Idle);
    return hash;
}
int BlinkHash() {
    static const int hash = TriggerHash(AnimationTriggerName::Blink);
    return hash;
}
int LoopHash() {
    static const int hash = Engine::Animator::StringToHash(ToString(AnimationParam::Loop));
    return hash;
}

// The length of the state a layer is in or cross-fading into.
float EnteredStateLength(const Engine::Animator& animator, int layer) {
    // During a cross-fade the current state is still the one being left, so the length has to come
    // from the next one.
    return animator.IsInTransition(layer) ? animator.GetNextAnimatorStateInfo(layer).Length()
                                          : animator.GetCurrentAnimatorStateInfo(layer).Length();
}

// Picks at random among the items that differ from the previous one. With 7, 8, 9 and previous 8,
// the candidates are 7 and 9. When nothing differs, as with a single item, it picks from the whole
// list. The list must not be empty, and the result refers into it, so it must not outlive it.
template <class T>
const T& PickOtherThan(const std::vector<T>& items, const std::optional<T>& previous) {
    std::vector<const T*> candidates;
    for (const auto& item : items)
        if (!previous || item != *previous) candidates.push_back(&item);
    if (candidates.empty()) return items[Engine::Random::Range(0, static_cast<int>(items.size()))];
    return *candidates[Engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

}  // namespace

ReactionsView::ReactionsView(std::shared_ptr<Engine::Animator> body, std::shared_ptr<Engine::Animator> face,
                             std::shared_ptr<ReactionsSettings> reactionsSettings)
    : _face(face), _body(body) {
    _talkingAnimationTriggers = {AnimationTriggerName::Talking1, AnimationTriggerName::Talking2,
                                 AnimationTriggerName::Talking3};
    // The maps are built once, so later changes to the settings object do not reach this view.
    _applyAnimationHashes = reactionsSettings->GetApplyTriggerHashesDict();
    _removeAnimationHashes = reactionsSettings->GetResetTriggerHashesDict();
    _reactionAnimationHashes = reactionsSettings->GetAnimationTriggerHashesByReactionType();
    // Without this an animator loses its parameters and current state when its object is disabled.
    _face->SetKeepAnimatorStateOnDisable(true);
    _body->SetKeepAnimatorStateOnDisable(true);
    // Filled before the tasks start, because PlayTalkingAnimation picks from this list and needs
    // it non-empty.
    for (auto trigger : _talkingAnimationTriggers)
        _talkingAnimationTriggerHashes.push_back(TriggerHash(trigger));
    StartIntervalBlinking().Forget();
    PlayTalkingAnimation().Forget();
    InterpolateTalkingLayerWeight().Forget();
}

ReactionsView::~ReactionsView() {
    Dispose();
    // Dispose leaves the waits inside reactions alone; this token ends them when the view goes
    // away.
    _alive.Cancel();
}

void ReactionsView::Dispose() {
    // The destructor calls Dispose too, so a repeated call has to do nothing.
    if (_disposed) return;
    _disposed = true;
    _talkingFades.clear();
    for (auto* source : {&_blinkCancellationTokenSource, &_setTalkingWeightCTS, &_talkingAnimationCTS}) {
        source->Cancel();
        source->Dispose();
    }
}

Async::Task<> ReactionsView::HandleCategoryOpen(CustomizationType type) {
    if (type == CustomizationType::Teeth) {
        // Set before the trigger, so the teeth state finds the loop flag already on when it is
        // entered.
        _face->SetBool(LoopHash(), true);
        _face->SetTrigger(TeethHash());
    } else {
        _face->SetBool(LoopHash(), false);
    }
    return Async::CompletedTask();
}

Async::Task<> ReactionsView::HandleCategoryClose(CustomizationType type) {
    // Only Teeth turns the loop on when opened, so closing another category has nothing to undo.
    if (type != CustomizationType::Teeth) co_return;
    _face->SetBool(LoopHash(), false);
    co_await Async::DelaySeconds(CloseDelaySeconds, false, Async::PlayerLoopTiming::Update, _alive.Token());
}

Async::Task<> ReactionsView::HandleItemRemoved(CustomizationType type) {
    return HandleCustomizationReaction(type, _removeAnimationHashes);
}

Async::Task<> ReactionsView::HandleItemApplied(CustomizationType type) {
    return HandleCustomizationReaction(type, _applyAnimationHashes);
}

// Closes the category, waits a frame, plays one random trigger from the part's list and opens the
// category again. For Teeth this means the loop is off during the reaction and back on afterwards.
// A part with no entry or an empty list skips the trigger but goes through the other steps.
Async::Task<> ReactionsView::HandleCustomizationReaction(CustomizationType type, const HashesByPart& hashes) {
    // The earlier reaction keeps its own source and plays to its end.
    _animationCancellationTokenSource = Async::CancellationTokenSource();
    // Taken at once, because a later reaction or ForceStop replaces the source while this token
    // stays tied to the one just created.
    const auto token = _animationCancellationTokenSource.Token();
    _isActive = true;
    co_await HandleCategoryClose(type);
    co_await Async::NextFrame(Async::PlayerLoopTiming::Update, _alive.Token());
    const auto list = hashes.find(type);
    if (auto hash = GetRandomNonRepeatedTriggerHash(list == hashes.end() ? TriggerHashes{} : list->second))
        co_await PlayTrigger(*hash, token, false, kReactionLayer);
    // Cut short by ForceStop, which has already cleared the flag.
    if (token.IsCancellationRequested()) co_return;
    co_await HandleCategoryOpen(type);
    _isActive = false;
}

Async::Task<> ReactionsView::PlayAnimation(AnimationTriggerName triggerName, bool loop) {
    // No token is passed, so ForceStop does not shorten this wait; it lasts for the state's length
    // or until the view is destroyed.
    return PlayTrigger(TriggerHash(triggerName), Async::CancellationToken::None(), loop, kReactionLayer);
}

Async::Task<> ReactionsView::StopLoop() {
    SetBoolOnBoth(LoopHash(), false);
    co_await Async::NextFrame(Async::PlayerLoopTiming::Update, _alive.Token());
}

void ReactionsView::SetFloat(AnimationParam param, float value) {
    _face->SetFloat(ToString(param), value);
}

// Cancelling ends the wait, not the animation, and the outcome is dropped here, so callers that
// care must check their token. With loop set it still returns after one state length, which lets
// PlayRandomInLoop move on to its next pick.
Async::Task<> ReactionsView::PlayTrigger(int trigger, Async::CancellationToken token, bool loop,
                                         int layerIndex) {
    _currentTriggerHashByLayer[layerIndex] = trigger;
    _face->SetTrigger(trigger);
    _body->SetTrigger(trigger);
    SetBoolOnBoth(LoopHash(), loop);
    co_await WaitTriggeredState(layerIndex, token);
}

// The result is true when the wait was cut short, by the caller's token or by the view's
// destruction, and false when the state ran its length. Cancellation comes back as this value, not
// as an exception.
Async::Task<bool> ReactionsView::WaitTriggeredState(int layer, Async::CancellationToken token) {
    auto stop = Async::CancellationTokenSource::CreateLinkedTokenSource(token, _alive.Token());
    // The animators take the trigger at their next update; until then they report the state
    // they are leaving.
    if (co_await Async::SuppressCancellationThrow(
            Async::NextFrame(Async::PlayerLoopTiming::Update, stop.Token())))
        co_return true;
    // The two states may differ in length: with 1.2 s on the face and 2 s on the body the wait is
    // 2 s.
    const float length = std::max(EnteredStateLength(*_face, layer), EnteredStateLength(*_body, layer));
    co_return co_await Async::SuppressCancellationThrow(
        Async::DelaySeconds(length, false, Async::PlayerLoopTiming::Update, stop.Token()));
}

Async::Task<> ReactionsView::PlayReactionAnimation(
    ReactionType reactionType, const Async::CancellationTokenSource* cancellationTokenSource, bool loop) {
    // Without a source from the caller the view's own is used, and that is the one ForceStop
    // cancels.
    const auto token =
        (cancellationTokenSource ? *cancellationTokenSource : _animationCancellationTokenSource).Token();
    _isActive = true;
    const auto list = _reactionAnimationHashes.find(reactionType);
    if (auto hash = GetRandomNonRepeatedTriggerHash(list == _reactionAnimationHashes.end() ? TriggerHashes{}
                                                                                           : list->second))
        co_await PlayTrigger(*hash, token, loop, kReactionLayer);
    _isActive = false;
}

void ReactionsView::ResetTrigger(int trigger) {
    _face->ResetTrigger(trigger);
    _body->ResetTrigger(trigger);
}

Async::Task<> ReactionsView::ForceStop() {
    _animationCancellationTokenSource.Cancel();
    // A new source is needed because later reactions take their token from it and would otherwise
    // start out cancelled.
    _animationCancellationTokenSource = Async::CancellationTokenSource();
    // The speed is in weight per second, so a fade from full weight takes 2 seconds.
    SetTalkingLayerWeight(0, 0.5f, Async::CancellationToken::None());
    for (auto* animator : {&_face, &_body}) {
        (*animator)->SetTrigger(IdleHash());
        (*animator)->SetBool(LoopHash(), false);
    }
    _currentTriggerHashByLayer[kReactionLayer] = IdleHash();
    _isActive = false;
    // Idle now counts as the last pick, so the next random reaction may repeat the one just
    // stopped.
    _lastAnimationHash = IdleHash();
    return Async::CompletedTask();
}

// Compares with the trigger last recorded for the layer, not with the state the animator is in.
// Triggers sent by HandleCategoryOpen and by the blink loop are not recorded. A layer without a
// record matches nothing.
bool ReactionsView::CompareTriggerHash(int hash, int layer) const {
    const auto current = _currentTriggerHashByLayer.find(layer);
    return current != _currentTriggerHashByLayer.end() && current->second == hash;
}

bool ReactionsView::CompareTriggerHashes(std::span<const int> hashes, int layer) const {
    return std::any_of(hashes.begin(), hashes.end(),
                       [&](int hash) { return CompareTriggerHash(hash, layer); });
}

Async::Task<> ReactionsView::PlayRandomInLoop(std::vector<AnimationTriggerName> triggerNames,
                                              Async::CancellationToken token) {
    // Nothing to loop: whatever plays goes on.
    if (triggerNames.empty()) co_return;
    // Read once at the start: ForceStop replaces the source, and a token fetched later would
    // belong to the new one and miss the stop.
    const auto stopped = _animationCancellationTokenSource.Token();
    std::optional<AnimationTriggerName> previous;
    while (!token.IsCancellationRequested() && !stopped.IsCancellationRequested()) {
        // With a single name it is picked again and again.
        previous = PickOtherThan(triggerNames, previous);
        co_await PlayTrigger(TriggerHash(*previous), token, true, kReactionLayer);
    }
    // A trigger that was set but not yet consumed would still fire after the loop, so the listed
    // ones are cleared.
    for (auto* animator : {&_body, &_face})
        for (auto name : triggerNames) (*animator)->ResetTrigger(TriggerHash(name));
}

// Sets a target for the weight task and does not touch the layer itself. A cancellable token also
// ties the talking to its caller: when it fires, the layer fades out at 0.25 per second, 4 seconds
// from full weight. Repeated calls with the same token share one registration.
void ReactionsView::SetTalkingLayerWeight(float weight, float speed, Async::CancellationToken token) {
    if (token.CanBeCanceled() && !_disposed) {
        const bool registered = std::any_of(_talkingFades.begin(), _talkingFades.end(),
                                            [&](const auto& fade) { return fade.first == token; });
        if (!registered) {
            // Fades whose token has fired are spent.
            std::erase_if(_talkingFades,
                          [](const auto& fade) { return fade.first.IsCancellationRequested(); });
            _talkingFades.emplace_back(token, token.Register([this] {
                SetTalkingLayerWeight(0, 0.25f, Async::CancellationToken::None());
            }));
        }
    }
    // A caller that has been cancelled must not raise the weight again and undo its own fade out.
    if (token.IsCancellationRequested()) return;
    _currentTalkingWeight =
        std::max(_body->GetLayerWeight(kTalkingLayer), _face->GetLayerWeight(kTalkingLayer));
    const float target = std::clamp(weight, 0.0f, 1.0f);
    // The weight is already there: an earlier target (say a fade out) stays in force.
    if (Engine::Mathf::Approximately(target, _currentTalkingWeight)) return;
    _targetTalkingLayerWeight = target;
    _interpolateTalkingWeightSpeed = speed;
}

// Both values must be above zero: a layer at 0.6 that is fading to 0 already counts as inactive.
bool ReactionsView::IsTalkingActive() const {
    return !Engine::Mathf::Approximately(_currentTalkingWeight, 0) &&
           !Engine::Mathf::Approximately(_targetTalkingLayerWeight, 0);
}

// The last hash is shared by customisation and typed reactions, so a repeat is avoided across
// both. An empty list gives no value and leaves that memory unchanged.
std::optional<int> ReactionsView::GetRandomNonRepeatedTriggerHash(const TriggerHashes& triggers) {
    if (triggers.empty()) return std::nullopt;
    _lastAnimationHash = PickOtherThan(triggers, std::optional<int>(_lastAnimationHash));
    return _lastAnimationHash;
}

void ReactionsView::SetBoolOnBoth(int id, bool value) {
    _face->SetBool(id, value);
    _body->SetBool(id, value);
}

Async::Task<> ReactionsView::StartIntervalBlinking() {
    const auto token = _blinkCancellationTokenSource.Token();
    while (true) {
        const float interval = Engine::Random::Range(MinBlinkInterval, MaxBlinkInterval);
        // Nobody awaits this task, so cancellation is suppressed and then checked by hand to end
        // the loop quietly.
        co_await Async::SuppressCancellationThrow(
            Async::DelaySeconds(interval, false, Async::PlayerLoopTiming::Update, token));
        if (token.IsCancellationRequested()) co_return;
        // A blink that falls due during a reaction is dropped, not postponed; a new interval is
        // drawn.
        if (!_isActive) _face->SetTrigger(BlinkHash());
    }
}

// The clips keep cycling whatever the layer's weight is. At weight 0 they do not show, so starting
// to talk only takes raising the weight.
Async::Task<> ReactionsView::PlayTalkingAnimation() {
    const auto token = _talkingAnimationCTS.Token();
    std::optional<int> previous;
    while (!token.IsCancellationRequested()) {
        previous = PickOtherThan(_talkingAnimationTriggerHashes, previous);
        _face->SetTrigger(*previous);
        _body->SetTrigger(*previous);
        _currentTriggerHashByLayer[kTalkingLayer] = *previous;
        if (co_await WaitTriggeredState(kTalkingLayer, token)) break;
    }
    for (auto* animator : {&_body, &_face})
        for (int hash : _talkingAnimationTriggerHashes) (*animator)->ResetTrigger(hash);
}

Async::Task<> ReactionsView::InterpolateTalkingLayerWeight() {
    const auto token = _setTalkingWeightCTS.Token();
    while (!token.IsCancellationRequested()) {
        // The step is limited by frame time: at speed 0.5 a frame of 0.02 s moves the weight by at
        // most 0.01, and it stops exactly at the target. The body's weight is the starting point
        // for both animators, which keeps them equal.
        const float weight =
            Engine::Mathf::MoveTowards(_body->GetLayerWeight(kTalkingLayer), _targetTalkingLayerWeight,
                                       Engine::Time::DeltaTime() * _interpolateTalkingWeightSpeed);
        _currentTalkingWeight = weight;
        _body->SetLayerWeight(kTalkingLayer, weight);
        _face->SetLayerWeight(kTalkingLayer, weight);
        if (co_await Async::SuppressCancellationThrow(
                Async::NextFrame(Async::PlayerLoopTiming::Update, token)))
            break;
    }
}

}  // namespace Game::Mooble::View::Reactions
