/*
 * Keeps the whole onboarding state in memory: setters write the public fields that the getters
 * read, so a test can arrange or inspect state from either side. Whether onboarding may be shown
 * is worked out from the flags on each query and never stored. Actions add their name to one
 * shared list before they run a hook or raise an event, so the list gives the order in which the
 * code under test made them. The two events live here too, and tests can raise them through the
 * service's own calls or through a helper.
 */
#pragma once
// An onboarding service for tests: its state in public fields, the calls that change it recorded
// by name, and hooks for the start-up and the questionnaire.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/task.h"

namespace Services::UserOnBoarding::Testing {

class ScriptedOnBoarding : public IUserOnBoardingService {
  public:
    // The type carries its namespace because the method OnBoardingPlacement() below hides the
    // plain name inside the class. In the initializer the name stands before ::, where lookup
    // ignores functions, so the short form works there.
    Services::UserOnBoarding::OnBoardingPlacement placement = OnBoardingPlacement::OnStart;
    // With these defaults IsOnBoardingCanBeShowed() returns true, so a test changes only the flag
    // it is about.
    bool enabled = true, passed = false, skipped = false, started = false, wasGreet = false;
    bool doNotShowAfterUpdate = false;
    std::string childName, parentWishes;
    std::int32_t childAge = 0;
    std::vector<std::string> topics;
    std::map<GreetOnBoardingStep, std::string> emotions;
    // "Bootstrap", "StartOnboarding", "DeletePersonalizationData", "RequestPersonalization",
    // "SetIsWasGreetOnBoarding 0|1", in order.
    std::vector<std::string> calls;
    std::function<void()> onBootstrap;
    // The questionnaire; without it StartOnboarding completes at once.
    std::function<Async::Task<>()> onStartOnboarding;

    Services::UserOnBoarding::OnBoardingPlacement OnBoardingPlacement() const override { return placement; }
    std::string DefaultChildName() const override { return "Friend"; }
    std::string ChildName() const override { return childName; }
    void SetChildName(std::string value) override { childName = std::move(value); }
    std::string ParentWishes() const override { return parentWishes; }
    void SetParentWishes(std::string value) override { parentWishes = std::move(value); }
    std::int32_t ChildAge() const override { return childAge; }
    void SetChildAge(std::int32_t value) override { childAge = value; }
    std::vector<std::string> Topics() const override { return topics; }
    void SetTopics(std::vector<std::string> value) override { topics = std::move(value); }
    bool IsOnBoardingPassed() const override { return passed; }
    void SetIsOnBoardingPassed(bool value) override { passed = value; }
    bool IsOnBoardingSkipped() const override { return skipped; }
    void SetIsOnBoardingSkipped(bool value) override { skipped = value; }
    bool IsOnBoardingEnabled() const override { return enabled; }
    void SetIsOnBoardingEnabled(bool value) override { enabled = value; }
    bool IsOnBoardingStarted() const override { return started; }
    void SetIsOnBoardingStarted(bool value) override { started = value; }
    bool IsWasGreetOnBoarding() const override { return wasGreet; }
    void SetIsWasGreetOnBoarding(bool value) override {
        wasGreet = value;
        // to_string promotes the bool to int, so true is recorded as "SetIsWasGreetOnBoarding 1".
        calls.push_back("SetIsWasGreetOnBoarding " + std::to_string(value));
    }
    bool DoNotShowAfterUpdate() const override { return doNotShowAfterUpdate; }
    bool IsOnBoardingCanBeShowed() const override {
        // Any one of the four negative flags is enough to block showing. started and placement
        // play no part, so an onboarding that has started can still be reported as showable.
        return enabled && !passed && !skipped && !wasGreet && !doNotShowAfterUpdate;
    }
    void Bootstrap() override {
        calls.push_back("Bootstrap");
        // The call is recorded first, so a hook that looks at calls already finds "Bootstrap"
        // there.
        if (onBootstrap) onBootstrap();
    }
    void DeletePersonalizationData() override {
        calls.push_back("DeletePersonalizationData");
        childName.clear();
        parentWishes.clear();
        childAge = 0;
        topics.clear();
        // wasGreet, enabled, started and emotions survive the deletion; only the child's data and
        // the passed and skipped flags are reset.
        passed = skipped = false;
        // Raised last, so a handler that reads the service back sees the cleared values.
        _dataUpdated.Invoke();
    }
    Async::Task<> StartOnboarding() override {
        calls.push_back("StartOnboarding");
        return onStartOnboarding ? onStartOnboarding() : Async::CompletedTask();
    }
    void RequestPersonalization() override {
        calls.push_back("RequestPersonalization");
        _personalizeRequest.Invoke();
    }
    Utils::Events::Event<>& DataUpdated() override { return _dataUpdated; }
    Utils::Events::Event<>& OnPersonalizeRequest() override { return _personalizeRequest; }
    std::optional<std::string> GetEmotionByStep(GreetOnBoardingStep step) const override {
        auto found = emotions.find(step);
        // The explicit optional gives both branches of the conditional a common type. A step
        // without an entry in emotions yields nullopt, which differs from an entry holding an
        // empty string.
        return found == emotions.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    // As a stored questionnaire result does.
    void RaiseDataUpdated() { _dataUpdated.Invoke(); }

  private:
    Utils::Events::InvokableEvent<> _dataUpdated, _personalizeRequest;
};

}  // namespace Services::UserOnBoarding::Testing
