#pragma once
// What targeting checks look at, gathered once per activation: the device properties with the
// user properties written over them by name, and how often each event has been reported.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "json/value.h"

namespace QuilloSdk::Varrel {

struct TargetingContext {
    Json::Value properties = Json::Value::object();
    std::map<std::string, std::int64_t, std::less<>> eventCounters;
};

}  // namespace QuilloSdk::Varrel
