#pragma once
// A chat service for tests: it holds a conversation and a speech bridge and answers nothing by
// itself; each request waits for the test to answer it from `pending`, and the service is
// processing meanwhile, as the real one is.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assistant/i_assistant_service.h"
#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"

namespace Services::TextSpeech::Testing {

class ScriptedAssistantService : public IAssistantService {
  public:
    ApiRequestBody body;
    std::optional<Response> lastResponse;
    Services::TextSpeech::SpeechToText* speechToText = nullptr;
    bool available = true;
    // The tired line's request; none is used unless a test sets it.
    std::function<Async::Task<std::optional<Response>>()> tiredRequest;
    bool tiredAnimationWasPlayed = false;
    std::int32_t responseCount = 0;
    // The greeting onboarding's lines; none unless a test scripts them.
    std::function<ResponseTasks(const std::map<GreetOnBoardingStep, bool>&)> onBoardingResponses;
    // The chat screen's turns: each request waits for the test to answer it from `pending`, and
    // the service is processing meanwhile, as the real one is.
    std::vector<std::string> requested;
    std::vector<Async::CancellationToken> requestTokens;
    bool processing = false;
    std::vector<std::shared_ptr<Async::CompletionSource<Response>>> pending;
    // How often the tokens were asked about.
    int availableChecks = 0;
    std::int32_t assistantDelay = 1;
    bool bootstrapped = true;

    const std::function<void()>& OnTokensLimitPassed() const override { return _onTokensLimitPassed; }
    void SetOnTokensLimitPassed(std::function<void()> callback) override {
        _onTokensLimitPassed = std::move(callback);
    }
    const ApiRequestBody& CurrentBody() const override { return body; }
    const std::optional<Response>& LastResponse() const override { return lastResponse; }
    void SetLastResponse(std::optional<Response> response) override { lastResponse = std::move(response); }
    std::int32_t AssistantDelay() const override { return assistantDelay; }
    bool IsProcessing() const override { return processing; }
    Async::Task<Response> MakeRequest(std::string input, Async::CancellationToken token, std::string, bool,
                                      bool) override {
        requested.push_back(std::move(input));
        requestTokens.push_back(token);
        pending.push_back(std::make_shared<Async::CompletionSource<Response>>());
        processing = true;
        return Answered(pending.back()->Task(), &processing);
    }
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    void ClearContext() override { body.context.clear(); }
    Async::Task<Response> MakeGreetPreFlyRequest() override { return Unused<Response>(); }
    Async::Task<Response> MakeTutorialPreFlyRequest() override { return Unused<Response>(); }
    Async::Task<std::optional<Response>> MakeTiredRequest() override {
        return tiredRequest ? tiredRequest() : Unused<std::optional<Response>>();
    }
    Async::Task<OnBoardingResponsePtr> MakeGreetOnBoardingRequest(GreetOnBoardingStep, bool,
                                                                  std::optional<GenerateTTSParameters>,
                                                                  bool) override {
        return Unused<OnBoardingResponsePtr>();
    }
    OnBoardingResponsePtr GetPreparedGreetOnBoardingRequest(GreetOnBoardingStep) const override {
        return nullptr;
    }
    const PreparedResponses& PreparedOnBoardingResponses() const override { return _prepared; }
    Async::Task<OnBoardingResponsePtr> SetOnBoardingResponse(GreetOnBoardingStep, bool) override {
        return Unused<OnBoardingResponsePtr>();
    }
    ResponseTasks SetOnBoardingResponsesBulk(const std::map<GreetOnBoardingStep, bool>& steps) override {
        return onBoardingResponses ? onBoardingResponses(steps) : ResponseTasks{};
    }
    bool IsAvailable() override {
        ++availableChecks;
        return available;
    }
    bool IsBootstrapped() const override { return bootstrapped; }
    void SetIsBootstrapped(bool value) override { bootstrapped = value; }
    bool IsTiredAnimationWasPlayed() const override { return tiredAnimationWasPlayed; }
    void SetIsTiredAnimationWasPlayed(bool value) override { tiredAnimationWasPlayed = value; }
    std::int32_t ResponseCount() const override { return responseCount; }
    Services::TextSpeech::SpeechToText* SpeechToText() const override { return speechToText; }
    Services::TextSpeech::TextToSpeech* TextToSpeech() const override { return nullptr; }
    const ResponsePreparedCallback& OnOnBoardingResponsePrepared() const override { return _onPrepared; }
    void SetOnOnBoardingResponsePrepared(ResponsePreparedCallback callback) override {
        _onPrepared = std::move(callback);
    }

  private:
    // Holds the answer's task only: the source stays the fake's, so an unanswered request goes
    // with it.
    static Async::Task<Response> Answered(Async::Task<Response> answer, bool* processing) {
        struct Done {
            bool* processing;
            ~Done() { *processing = false; }
        } done{processing};
        co_return co_await answer;
    }
    template <class T>
    static Async::Task<T> Unused() {
        throw std::logic_error("not scripted");
    }

    std::function<void()> _onTokensLimitPassed;
    PreparedResponses _prepared;
    ResponsePreparedCallback _onPrepared;
};

}  // namespace Services::TextSpeech::Testing
