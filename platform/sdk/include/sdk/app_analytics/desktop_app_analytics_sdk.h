#pragma once
// The app-analytics SDK on the desktop: every call becomes one line of a JSON-lines file (kinds
// "user_id", "user_property" and "event" with "name" and "parameters", integers and doubles as
// JSON numbers). A file that cannot be opened is logged once and
// nothing is written; a line that cannot be written is logged as a warning naming the kind only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/app_analytics/app_analytics_sdk.h"
#include "sdk/json_lines/json_lines_file.h"

namespace Sdk::AppAnalytics {

class DesktopAppAnalyticsSdk final : public IAppAnalyticsSdk {
  public:
    static constexpr std::string_view kFileName = "app_analytics.jsonl";

    explicit DesktopAppAnalyticsSdk(std::filesystem::path file);

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;

  private:
    void Write(std::string_view kind, const Json::Value& members);

    // None when the file could not be opened.
    std::optional<JsonLines::JsonLinesFile> _file;
};

}  // namespace Sdk::AppAnalytics
