#pragma once
// The onboarding service: the child's personalisation written by the parents' questionnaire, the
// saved flags that say how far the onboarding has come, and the remote settings that decide
// whether and where it runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assistant_screen/onboarding/on_boarding_placement.h"
#include "async/task.h"
#include "foundation/configs/remote_config_records.h"
#include "foundation/utils/events.h"

namespace Services::UserOnBoarding {

using GreetOnBoardingStep = Configs::GreetOnBoardingStep;

class IUserOnBoardingService {
  public:
    virtual ~IUserOnBoardingService() = default;

    // The remote placement read at Bootstrap; OnStart before it.
    virtual Services::UserOnBoarding::OnBoardingPlacement OnBoardingPlacement() const = 0;
    // The name the questionnaire's name step treats as no name ("Friend").
    virtual std::string DefaultChildName() const = 0;

    // The personalisation: "", 0 or empty when none was given (or before Bootstrap). The setters
    // need Bootstrap to have run; they keep the texts within the limits of the chat's
    // instructions, without control characters or braces.
    virtual std::string ChildName() const = 0;
    virtual void SetChildName(std::string value) = 0;
    virtual std::string ParentWishes() const = 0;
    virtual void SetParentWishes(std::string value) = 0;
    virtual std::int32_t ChildAge() const = 0;
    virtual void SetChildAge(std::int32_t value) = 0;
    virtual std::vector<std::string> Topics() const = 0;
    virtual void SetTopics(std::vector<std::string> value) = 0;

    // The saved flags; false before Bootstrap.
    virtual bool IsOnBoardingPassed() const = 0;
    virtual void SetIsOnBoardingPassed(bool value) = 0;
    virtual bool IsOnBoardingSkipped() const = 0;
    virtual void SetIsOnBoardingSkipped(bool value) = 0;
    // The remote "showOnBoarding" read at Bootstrap; false before it. Set overrides it for the
    // session only.
    virtual bool IsOnBoardingEnabled() const = 0;
    virtual void SetIsOnBoardingEnabled(bool value) = 0;
    virtual bool IsOnBoardingStarted() const = 0;
    virtual void SetIsOnBoardingStarted(bool value) = 0;
    // The greeting onboarding has played; the settings clear it to personalise again.
    virtual bool IsWasGreetOnBoarding() const = 0;
    virtual void SetIsWasGreetOnBoarding(bool value) = 0;
    // Set only by a save-data migration: the game start-up does not show the questionnaire.
    virtual bool DoNotShowAfterUpdate() const = 0;
    // None of passed, skipped, greeting-played and do-not-show-after-update, and enabled.
    virtual bool IsOnBoardingCanBeShowed() const = 0;

    // Opens the saved onboarding data and reads the remote settings (a failing read is logged).
    virtual void Bootstrap() = 0;
    // Clears the child's data and the questionnaire flags, on the device and in the backend's
    // copy, then raises DataUpdated.
    virtual void DeletePersonalizationData() = 0;
    // Runs the questionnaire when it is enabled and neither passed nor skipped, and stores its
    // outcome; completes at once otherwise.
    virtual Async::Task<> StartOnboarding() = 0;
    // Asks the greeting onboarding to run the personalisation again (raises OnPersonalizeRequest).
    virtual void RequestPersonalization() = 0;
    // Raised after a stored questionnaire result and after a deletion; never by the setters.
    virtual Utils::Events::Event<>& DataUpdated() = 0;
    virtual Utils::Events::Event<>& OnPersonalizeRequest() = 0;
    // The animation trigger name configured for a greeting step; none when there is none.
    virtual std::optional<std::string> GetEmotionByStep(GreetOnBoardingStep step) const = 0;
};

}  // namespace Services::UserOnBoarding
