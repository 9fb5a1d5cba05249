#pragma once
// The parental check's alert for the root alerts queue.
#include "ui/navigation/screen_template.h"

namespace UI::Shell::Templates {

// A card over a shade: the question, two answer cells, a number pad with an erase key, and a
// close button in the corner.
Zorbin::Navigation::ScreenTemplate AgeCheckAlert();

}  // namespace UI::Shell::Templates
