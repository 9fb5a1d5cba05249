/*
 * Collects a star rating and passes it to the rating service. Choosing a star stores the rating,
 * redraws the row and enables the submit button; submitting or closing first takes the modal out
 * of its navigator, and the event is tracked if that succeeded. The close button stays hidden
 * until remote config is ready and its configured delay has passed. Awake relies on the parts
 * being set beforehand.
 */
#include "ui/modals/rate_us/rate_us_modal.h"

#include "async/waits.h"
#include "di/container.h"

namespace UI::Navigation::Root::ModalsNavigator::Modals::RateUsModal {

namespace {
constexpr const char* kCategory = "rateus";
// Seconds between the starts of neighbouring star animations, which makes the row light up as a
// wave.
constexpr float kStarStep = 0.05f;

// GCC 12 at -O1 takes the analytics value's variant for a string that may be uninitialised: a
// false alarm, silenced for this builder only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
Services::Analytics::AnalyticsParametersPtr RatingParameters(int rating) {
    return Services::Analytics::MakeParameters({{"rating", rating}});
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}  // namespace

void RateUsModal::Inject(Di::Container& container) {
    DefaultModal::Inject(container);
    _rateUsService = container.Resolve<Services::RateUs::IRateUsService>();
    _remoteConfigService = container.Resolve<Services::RemoteConfig::IRemoteConfigService>();
    _analyticsService = container.Resolve<Services::Analytics::IAnalyticsService>();
}

void RateUsModal::Awake() {
    // Stays hidden until ShowCloseButtonAsync shows it.
    _parts.closeButton->GameObject().SetActive(false);
    _parts.closeButton->OnClick().AddListener({this, &RateUsModal::OnClose});
    _parts.submitButton->OnClick().AddListener({this, &RateUsModal::OnSubmit});
    _starHandler = [this](int rating) { OnStar(rating); };
    for (auto& star : _parts.stars) star->OnClick = _starHandler;
    // No rating has been chosen yet; OnStar enables the button.
    SetSubmitEnabled(false);
}

void RateUsModal::OnDestroy() {
    if (auto button = _parts.closeButton.Lock())
        button->OnClick().RemoveListener({this, &RateUsModal::OnClose});
    if (auto button = _parts.submitButton.Lock())
        button->OnClick().RemoveListener({this, &RateUsModal::OnSubmit});
    // The handler captures this modal by raw pointer, so it is cleared in case a star outlives the
    // modal and is pressed.
    for (auto& star : _parts.stars)
        if (auto alive = star.Lock()) alive->OnClick = nullptr;
    DefaultModal::OnDestroy();
}

void RateUsModal::OnAppear(Action onComplete) {
    DefaultModal::OnAppear(std::move(onComplete));
    _analyticsService->TrackEvent(kCategory, "shown");
    ShowCloseButtonAsync().Forget();
}

Async::Task<> RateUsModal::ShowCloseButtonAsync() {
    // A plain Ref does not keep the modal alive through the waits, so it is checked after each one
    // before members are touched.
    Engine::Ref<RateUsModal> own(this);
    // The delay is read after this wait so that it comes from initialised config.
    co_await _remoteConfigService->InitializationAwaiter();
    if (!own.IsAlive()) co_return;
    own->_closeButtonDelay =
        static_cast<int>(own->_remoteConfigService->GetValue("rateusCloseButtonDelay").LongValue());
    // Whole seconds: 3 shows the button after three seconds, while 0 or a negative value shows it
    // straight away.
    if (own->_closeButtonDelay > 0) {
        own->_parts.closeButton->GameObject().SetActive(false);
        co_await Async::DelaySeconds(own->_closeButtonDelay);
        if (!own.IsAlive()) co_return;
    }
    own->_parts.closeButton->GameObject().SetActive(true);
}

void RateUsModal::OnStar(int rating) {
    _rating = rating;
    // For a rating of 3, indices 0, 1 and 2 turn on after 0, 0.05 and 0.1 seconds, and indices 3
    // and 4 turn off at once, because Toggle uses the delay just for turning on.
    for (std::size_t i = 0; i < _parts.stars.size(); ++i)
        _parts.stars[i]->Toggle(static_cast<int>(i) < rating, static_cast<float>(i) * kStarStep).Forget();
    SetSubmitEnabled(true);
}

// Sprite and interactivity change together so that the button's look matches whether it can be
// pressed.
void RateUsModal::SetSubmitEnabled(bool enabled) {
    _parts.submitButtonImage->SetSprite(enabled ? _parts.submitButtonSpriteActive
                                                : _parts.submitButtonSpriteInactive);
    _parts.submitButton->SetInteractable(enabled);
}

void RateUsModal::OnSubmit() {
    // Members are still used after DequeueSelf, so the object must outlive that call.
    auto self = Engine::StrongRef(this);
    // A press while it fades out rates no second time.
    if (!DequeueSelf()) return;
    _analyticsService->TrackEvent(kCategory, "rated", RatingParameters(_rating));
    _rateUsService->TryRequestReview(_rating);
}

void RateUsModal::OnClose() {
    auto self = Engine::StrongRef(this);
    // Once a submit has dequeued the modal, a late close press stops here and is not tracked as
    // closed.
    if (!DequeueSelf()) return;
    _analyticsService->TrackEvent(kCategory, "closed");
}

}  // namespace UI::Navigation::Root::ModalsNavigator::Modals::RateUsModal
