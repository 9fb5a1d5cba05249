#pragma once
// Where a flow asks for the parental check, and what the check answered.
#include <cstdint>

namespace UI::Shell::AgeCheck {

// Stored and configured as its number.
enum class AgeCheckPlacement : std::int32_t {
    OnBoarding = 0,
    Greeting = 1,
    // The parents' areas: always checked, whatever the remote list holds.
    DeletePersonalData = 2,
    SignIn = 3,
    RePersonalize = 4,
    LinkOut = 5,
    // The hidden switch of the testers' tools.
    DeveloperTools = 6,
};

// Only Passed lets a parental flow go on; NotRequired only where the placement is not checked.
enum class AgeCheckResult { NotRequired, Passed, Failed };

constexpr bool IsParental(AgeCheckPlacement placement) {
    return placement == AgeCheckPlacement::DeletePersonalData || placement == AgeCheckPlacement::SignIn ||
           placement == AgeCheckPlacement::RePersonalize || placement == AgeCheckPlacement::LinkOut ||
           placement == AgeCheckPlacement::DeveloperTools;
}

}  // namespace UI::Shell::AgeCheck
