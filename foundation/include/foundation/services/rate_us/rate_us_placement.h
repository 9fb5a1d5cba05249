#pragma once
// The moments at which the app may ask for a rating; the remote configuration names one.
#include <cstdint>
#include <string>

namespace Services::RateUs {

enum class RateUsPlacementType : std::int32_t {
    None = 0,
    StartSession = 1,          // Value ""
    TutorialStepComplete = 2,  // Value: the step's member name ("Assistant", "Makeup", ...)
    AssistantResponse = 3,     // Value: the response count as decimal text ("5")
};

struct RateUsPlacement {
    RateUsPlacementType PlacementType = RateUsPlacementType::None;
    std::string Value;
    bool operator==(const RateUsPlacement&) const = default;
};

// Fired when a rating is submitted; Amount is the configured reward, not the stars.
struct RateUsRated {
    int Amount = 0;
};

}  // namespace Services::RateUs
