#pragma once
// The parental check on the root alerts queue: a question in words, two answer cells filled from a
// drawn number pad, a backspace and a close button. A right answer completes Result() with true;
// the close button, or three wrong answers in a row, with false. Each wrong answer clears the cells,
// rests the pad for a moment and asks a new question. The first completion counts.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "async/completion_source.h"
#include "async/task.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "ui/navigation/queue_screen.h"
#include "ui/shell/age_check/age_check_challenge.h"

namespace UI::Shell::AgeCheck {

class AgeCheckAlert final : public Zorbin::Navigation::QueueScreen {
  public:
    static constexpr int AnswerDigits = 2;
    static constexpr int MaxAttempts = 3;
    static constexpr double RestAfterWrongSeconds = 0.6;

    // Template fields.
    struct Parts {
        Engine::Ref<Engine::UI::Text> question;
        std::vector<Engine::Ref<Engine::UI::Text>> cells;
        // Index i writes the digit i.
        std::vector<Engine::Ref<Engine::UI::Button>> digits;
        Engine::Ref<Engine::UI::Button> backspace;
        Engine::Ref<Engine::UI::Button> closeButton;
        Engine::Ref<Engine::UI::Text> hint;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const noexcept { return _parts; }

    // Set by the presenter before the alert starts: whether the close button shows.
    void SetCloseOffered(bool offered) { _closeOffered = offered; }
    // Tests ask a known question.
    void Seed(std::uint32_t seed) {
        _random.seed(seed);
        Ask();
    }

    const AgeCheckChallenge& Challenge() const noexcept { return _challenge; }
    std::string TypedAnswer() const { return _typed; }
    Async::Task<bool> Result() const { return _result.Task(); }
    // True once the alert is being destroyed.
    bool Leaving() const noexcept { return _leaving; }

    void Inject(Di::Container& container) override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnDigit(int digit);
    void OnBackspace();
    void OnClose();
    void ShowTyped();
    void Ask();
    Async::Task<> RestAfterWrong();
    void Complete(bool passed);

    Parts _parts;
    std::vector<std::function<void()>> _digitHandlers;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    std::mt19937 _random{std::random_device{}()};
    AgeCheckChallenge _challenge;
    std::string _typed;
    int _wrongAnswers = 0;
    bool _resting = false;
    bool _closeOffered = true;
    bool _isAgeValid = false;
    bool _leaving = false;
    Async::CompletionSource<bool> _result;
};

}  // namespace UI::Shell::AgeCheck
