/*
 * Writes the time left on a timer into a text label. Update asks GetTimeString for the text in the
 * chosen format and sets the label when it differs. The time is counted in whole seconds.
 */
#include "ui/components/timer_displayer.h"

#include <cmath>
#include <string_view>

#include "engine/log.h"

namespace UI::Components {
namespace {

// Pads on the left and never cuts: 7 to two digits is "07", while 123 stays "123".
std::string Padded(int value, int digits) {
    auto text = std::to_string(value);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

}  // namespace

void TimerDisplayer::Awake() {
    _text = GetComponent<Engine::UI::Text>();
}

void TimerDisplayer::Update() {
    if (!_timer || !_text) return;
    auto text = GetTimeString();
    if (_text->GetText() != text) _text->SetText(std::move(text));
}

std::string TimerDisplayer::GetTimeString() const {
    const int t = _timer ? _timer->TimeLeft() : 0;
    const std::string_view format = timerFormat;
    if (format == TimerDisplayerFormat::Default || format == TimerDisplayerFormat::AdditionalZeroForMinutes) {
        // Minutes are not carried into hours here: 3725 gives "62:05".
        const auto minutes = static_cast<int>(std::floor(static_cast<float>(t) / 60.f));
        const auto seconds = static_cast<int>(std::floor(std::fmod(static_cast<float>(t), 60.f)));
        const int minuteDigits = format == TimerDisplayerFormat::Default ? 1 : 2;
        return Padded(minutes, minuteDigits) + ":" + Padded(seconds, 2);
    }
    // 3725 splits into 1 hour with 125 left over, then 2 minutes and 5 seconds.
    const int hours = t / 3600, rest = t % 3600;
    const int minutes = rest / 60, seconds = rest % 60;
    if (format == TimerDisplayerFormat::WithHours)
        return Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
    // The parts shown change at one hour: 3599 gives "59:59" in minutes and seconds, 3600 gives
    // "01:00" in hours and minutes.
    if (format == TimerDisplayerFormat::MinutesAfterHours)
        return t >= 3600 ? Padded(hours, 2) + ":" + Padded(minutes, 2)
                         : Padded(minutes, 2) + ":" + Padded(seconds, 2);
    Engine::Debug::LogError("TimerDisplayerFormat not implemented!");
    return {};
}

}  // namespace UI::Components
