#pragma once
// The ads service's signals, declared by its installer with optional subscribers. A show signal is
// fired when a request reaches the mediation adapter, then either the shown signal, after a show
// that succeeded, or the failed one.
namespace Services::Ads::Signals {

// An interstitial is about to show.
struct InterstitialShowSignal {};
// A rewarded video is about to show.
struct RewardedShowSignal {};
// An interstitial was shown and closed.
struct InterstitialShownSignal {};
// A rewarded video ended with its reward granted.
struct RewardedShownSignal {};
// An interstitial that was announced did not show.
struct InterstitialShowFailedSignal {};
// A rewarded video that was announced did not show.
struct RewardedShowFailedSignal {};
struct BannerShowSignal {};
// The banner was hidden, also when it was not showing.
struct BannerHideSignal {};

}  // namespace Services::Ads::Signals
