#pragma once
// When the free tokens are restored next.
#include "engine/datetime.h"

namespace Services::Tokens {

// The first local midnight after `networkTime`, as a local time. The allowance is the child's
// day, so the day turns at the family's midnight, whatever kind of time the clock handed over.
System::DateTime NextRestorationAfter(const System::DateTime& networkTime);

// From `now` to `restoration`, as instants: a local and a universal time compare by the moment
// they name, not by their clock readings.
System::TimeSpan TimeUntil(const System::DateTime& restoration, const System::DateTime& now);

}  // namespace Services::Tokens
