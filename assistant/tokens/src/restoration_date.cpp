/*
 * Turns a network time into the next local midnight and measures the span to it in universal time.
 */
#include "assistant/tokens/restoration_date.h"

namespace Services::Tokens {

System::DateTime NextRestorationAfter(const System::DateTime& networkTime) {
    // A time exactly at midnight gives the following midnight, so a restoration made at that
    // moment is not due again at once.
    return networkTime.ToLocalTime().Date().AddDays(1);
}

System::TimeSpan TimeUntil(const System::DateTime& restoration, const System::DateTime& now) {
    return restoration.ToUniversalTime() - now.ToUniversalTime();
}

}  // namespace Services::Tokens
