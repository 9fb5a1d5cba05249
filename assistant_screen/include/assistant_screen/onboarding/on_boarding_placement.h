#pragma once
#include <cstdint>

namespace Services::UserOnBoarding {

// Where the parents' questionnaire starts.
enum class OnBoardingPlacement : std::int32_t {
    OnStart = 0,  // a screen of its own at the start of a session
    OnGreet = 1,  // inside the pet's greeting on the chat screen
};

}  // namespace Services::UserOnBoarding
