/*
 * Turns what the chat sends to analytics into plain values a test can compare, print and search.
 * RecordingAnalytics converts each tracked call into a TrackedEvent and appends it to a public
 * list, so events stay in call order. Tests either scan that list for an event or search the
 * parameters' text for words that must not be there. The alias gives the chat fixtures one name
 * for the scripted assistant service.
 */
#pragma once
// The services the chat screen's components call: the scripted chat service, and analytics that
// records.
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assistant/testing/scripted_assistant_service.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "foundation/testing/null_analytics_service.h"

namespace ChatTest {

using Services::TextSpeech::ApiContextEntry;
using Services::TextSpeech::ApiRequestBody;
using Services::TextSpeech::Response;

using FakeAssistantService = Services::TextSpeech::Testing::ScriptedAssistantService;

// GoogleTest finds PrintTo by argument-dependent lookup, so a failed comparison prints a readable
// event instead of raw bytes.
struct TrackedEvent {
    std::string category;
    std::string action;
    std::map<std::string, std::string> parameters;
    bool operator==(const TrackedEvent&) const = default;
    friend void PrintTo(const TrackedEvent& event, std::ostream* os) {
        *os << event.category << "/" << event.action;
        for (const auto& [key, value] : event.parameters) *os << " " << key << "=" << value;
    }
};

class RecordingAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    std::vector<TrackedEvent> events;

    // Values are stored as text, so a numeric length of 16 is compared as "16". A null parameter
    // set gives an event with no parameters, and the second set is ignored.
    void TrackEvent(const std::string& category, const std::string& action,
                    Services::Analytics::AnalyticsParametersPtr parameters,
                    Services::Analytics::AnalyticsParametersPtr) override {
        TrackedEvent event{category, action, {}};
        if (parameters)
            for (const auto& [key, value] : *parameters) event.parameters[key] = value.ToText();
        events.push_back(std::move(event));
    }
    // Every key and value sent, for checks that a text never left the device.
    std::string Everything() const {
        // Holds parameters alone, not category or action: type micro becomes the line
        // "type=micro".
        std::string all;
        for (const auto& event : events)
            for (const auto& [key, value] : event.parameters) all += key + "=" + value + "\n";
        return all;
    }
};

}  // namespace ChatTest
