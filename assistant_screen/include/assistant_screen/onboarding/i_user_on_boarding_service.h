#pragma once
// The onboarding service as the start-up, the game start-up and the settings see it: whether and
// where the parents' questionnaire runs, and its start.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assistant_screen/onboarding/on_boarding_placement.h"
#include "async/task.h"
#include "foundation/configs/remote_config_records.h"
#include "foundation/utils/events.h"

namespace Services::UserOnBoarding {

class IUserOnBoardingService {
  public:
    virtual ~IUserOnBoardingService() = default;

    // The remote placement read at Bootstrap; OnStart before it.
    virtual Services::UserOnBoarding::OnBoardingPlacement OnBoardingPlacement() const = 0;
    // The remote "showOnBoarding" read at Bootstrap; false before it.
    virtual bool IsOnBoardingEnabled() const = 0;
    // The saved do-not-show-after-update flag; false before Bootstrap.
    virtual bool DoNotShowAfterUpdate() const = 0;
    virtual bool IsOnBoardingPassed() const = 0;
    virtual bool IsOnBoardingSkipped() const = 0;
    // The greeting onboarding has played; the settings clear it to personalise again.
    virtual bool IsWasGreetOnBoarding() const = 0;
    virtual void SetIsWasGreetOnBoarding(bool value) = 0;

    // The parents' questionnaire answers, as the parents wrote them: "", 0 or empty when none.
    virtual std::string ChildName() const = 0;
    virtual std::int32_t ChildAge() const = 0;
    virtual std::string ParentWishes() const = 0;
    virtual std::vector<std::string> Topics() const = 0;
    // Raised when the child's data or the onboarding flags change.
    virtual Utils::Events::Event<>& DataUpdated() = 0;
    // The animation trigger name configured for a greeting step; none when there is none.
    virtual std::optional<std::string> GetEmotionByStep(Configs::GreetOnBoardingStep step) const = 0;

    // Opens the saved onboarding data and reads the remote settings (a failing read is logged).
    virtual void Bootstrap() = 0;
    // Runs the questionnaire when it is enabled and neither passed nor skipped, and stores its
    // outcome; completes at once otherwise.
    virtual Async::Task<> StartOnboarding() = 0;
    // Clears the child's data and the questionnaire flags, then raises DataUpdated.
    virtual void DeletePersonalizationData() = 0;
    // Asks the greeting onboarding to run the personalisation again (raises OnPersonalizeRequest).
    virtual void RequestPersonalization() = 0;
    virtual Utils::Events::Event<>& OnPersonalizeRequest() = 0;
};

}  // namespace Services::UserOnBoarding
