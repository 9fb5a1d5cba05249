#pragma once
// The customisation service as the game start-up, the pet view and the visualisers see it.
#include "async/task.h"
#include "pet/appearance/customization_profile.h"
#include "rx/observable.h"

namespace Game::Services::Customization {

// A saved look that has been switched in.
struct ProfileSwitchedMessage {
    Game::Customization::CustomizationProfile Profile;
};

class ICustomizationService {
  public:
    virtual ~ICustomizationService() = default;

    // Loads the saved looks, owned items and remote settings and fills the current look. Throws
    // when the service cannot start.
    virtual Async::Task<> Bootstrap() = 0;

    // The current look, with edits not yet committed; a copy that shares the service's maps.
    virtual Game::Customization::CustomizationProfile CurrentProfile() const = 0;
    // The last committed look: the baseline for unapplied changes and for reverting.
    virtual Game::Customization::CustomizationProfile PreviousProfile() const = 0;
    // The current look after every change; no replay.
    virtual Rx::IObservable<Game::Customization::CustomizationProfile>& CurrentProfileChanged() = 0;
    // After a saved look was switched in; no replay.
    virtual Rx::IObservable<ProfileSwitchedMessage>& ProfileSwitched() = 0;
};

}  // namespace Game::Services::Customization
