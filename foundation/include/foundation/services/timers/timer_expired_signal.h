#pragma once
#include <string>

namespace Services::Timers {

// A named timer ran out.
struct TimerExpiredSignal {
    std::string key;
};

}  // namespace Services::Timers
