#pragma once
// The steps of the parents' questionnaire, and the question ids its analytics name them by.
#include <cstdint>
#include <string>

namespace UI::OnBoarding {

enum class OnBoardingStep : std::int32_t {
    Info = 0,
    ChildName = 1,
    ChildBirthDate = 2,
    ChildFavoriteTopics = 3,
    ParentWishes = 4,
    MicrophoneAccess = 5,
};

// "Info", "Name", "ChildAge", "Topics", "ParentWishes", "MicrophonePermission"; "undefined" for
// any other value.
std::string StepTypeToScreenId(OnBoardingStep step);

}  // namespace UI::OnBoarding
