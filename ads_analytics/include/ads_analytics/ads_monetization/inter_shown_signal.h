#pragma once
// Fired by the ads policy after each interstitial it showed; declared by its installer with
// optional subscribers.
namespace Game::Services::AdsMonetization::Signals {

struct InterShownSignal {
    explicit InterShownSignal(int count) : showsCount(count) {}
    // Interstitials shown through the policy in this process, this one included.
    int showsCount;
};

}  // namespace Game::Services::AdsMonetization::Signals
