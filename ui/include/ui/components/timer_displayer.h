#pragma once
// A label that writes a countdown's time left every frame, in one of the fixed formats below. The
// label is the text on the component's own object.
#include <memory>
#include <string>

#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/text.h"
#include "foundation/utils/timer.h"

namespace UI::Components {

struct TimerDisplayerFormat {
    // Total minutes (at least one digit), seconds (two).
    static constexpr char Default[] = "{0:0}:{1:00}";
    // Total minutes (at least two digits), seconds (two).
    static constexpr char AdditionalZeroForMinutes[] = "{0:00}:{1:00}";
    // Hours, minutes and seconds, two digits each at least.
    static constexpr char WithHours[] = "{0:00}:{1:00}:{2:00}";
    // Hours and minutes from an hour left on, minutes and seconds below it. A name, not a format.
    static constexpr char MinutesAfterHours[] = "MinutesAfterHours";
};

class TimerDisplayer final : public Engine::Behaviour {
  public:
    void SetTimer(std::shared_ptr<Utils::Timer> timer) { _timer = std::move(timer); }
    const std::shared_ptr<Utils::Timer>& Timer() const noexcept { return _timer; }
    void SetTimerFormat(std::string format) { timerFormat = std::move(format); }

    // The text for the timer's time left; empty, with an error logged, for an unknown format.
    std::string GetTimeString() const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::shared_ptr<Utils::Timer> _timer;
    Engine::Ref<Engine::UI::Text> _text;
    std::string timerFormat = TimerDisplayerFormat::Default;
};

}  // namespace UI::Components
