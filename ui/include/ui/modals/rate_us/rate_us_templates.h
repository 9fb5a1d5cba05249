#pragma once
// The rate-us modal for the root modals queue.
#include "ui/navigation/screen_template.h"

namespace UI::Root::Templates {

// A popup with a question, five stars rated 1 to 5 from the left, a submit button and a close
// button in the corner.
Zorbin::Navigation::ScreenTemplate RateUsModal();

}  // namespace UI::Root::Templates
