#pragma once
// A sink module that appends every call it gets as one JSON object per line to a file, so that
// analytics can be followed on a desktop without the remote sinks. Lines:
//   {"time":"<UTC ISO 8601>","kind":"event","name":"<category>_<action>","category":…,"action":…,
//    "parameters":{…}[,"options":{…}]}
//   {"time":…,"kind":"user_property","name":…,"value":…}
//   {"time":…,"kind":"user_id","userId":…}
//   {"time":…,"kind":"screen_view","screenName":…}
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "foundation/services/analytics/analytics_hub.h"
#include "json/value.h"

namespace Zorbin::Analytics::JsonLinesModule {

class JsonLinesAnalyticsSink final : public Modules::IUserIdTracker,
                                     public Modules::IUserPropsTracker,
                                     public Modules::IScreensTracker,
                                     public Modules::IEventsTracker {
  public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // Opens `file` for appending, creating it when missing, readable by the user only (0600, an
    // existing file tightened); its folder must exist. Throws Engine::StorageException when it
    // cannot be opened.
    explicit JsonLinesAnalyticsSink(std::filesystem::path file);

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override;
    void TrackScreenView(const std::string& screenName) override;
    void TrackEvent(const std::string& category, const std::string& action,
                    const AnalyticsParametersPtr& parameters, const AnalyticsParametersPtr& options) override;

    const std::filesystem::path& File() const { return _file; }

  private:
    Json::Value Line(std::string_view kind) const;
    void Write(const Json::Value& line);

    std::filesystem::path _file;
    std::ofstream _stream;
};

}  // namespace Zorbin::Analytics::JsonLinesModule
