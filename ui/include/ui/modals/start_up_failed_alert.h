#pragma once
// The alert a start-up that failed leaves on the root alerts queue, over the splash screen: it
// tells the child's parents to open the app again. It has no controls, since nothing in the
// process retries a start-up; the cause goes to the log only.
#include "ui/navigation/queue_screen.h"

namespace UI::Root::AlertsNavigator {

class StartUpFailedAlert final : public Zorbin::Navigation::QueueScreen {};

}  // namespace UI::Root::AlertsNavigator
