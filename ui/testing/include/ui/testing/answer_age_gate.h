#pragma once
// A grown-up works out the age gate's sum and taps its digits on the drawn keypad.
#include <cstddef>
#include <string>

#include "engine/testing/ui_driver.h"
#include "ui/shell/age_check/age_check_alert.h"

namespace UI::Testing {

inline void TapTheAnswer(Engine::Testing::UiDriver& ui, const UI::Shell::AgeCheck::AgeCheckAlert& gate) {
    for (char digit : std::to_string(gate.Challenge().Answer()))
        ui.Tap(gate.GetParts().digits[static_cast<std::size_t>(digit - '0')]);
}

}  // namespace UI::Testing
