/*
 * Answers the collector's calls over HTTP. A post is checked for its bearer token, then parsed,
 * then stored with the moment of receipt, and answered with an empty JSON object; the inspection
 * call checks the token and dumps the store. A step that fails has already written its status and
 * text into the response, so the handler just returns and a refused or unreadable body never
 * reaches the store.
 */
#include "collector_service.h"

#include <chrono>

#include "settings_file.h"

namespace StandIns::Collector {
namespace {

void Fail(httplib::Response& res, int status, const char* message) {
    res.status = status;
    res.set_content(message, "text/plain");
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Service::Service(CollectorSettings settings, const std::filesystem::path& dataDir)
    : _settings(std::move(settings)), _store(dataDir / "collector.sqlite") {}

// Writes the 401 itself, so a caller has nothing to add on false. The empty-token test comes first
// so that a bare "Bearer " with nothing after it cannot pass when the settings hold no token.
bool Service::Authorised(const httplib::Request& req, httplib::Response& res) const {
    const std::string given = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (!_settings.token.empty() && given.starts_with(kBearer) &&
        SameSecret(std::string_view(given).substr(kBearer.size()), _settings.token))
        return true;
    Fail(res, 401, "unknown or missing bearer token");
    return false;
}

void Service::Events(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    const auto document = ParseEventsDocument(body);
    if (!document) return Fail(res, 400, "body is not an events document");
    // The time is the server's clock at receipt, stored apart from the times the events carry.
    _store.Add(*document, NowMs());
    res.set_content("{}", "application/json");
}

void Service::UserProperties(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    const auto document = ParseUserPropsDocument(body);
    if (!document) return Fail(res, 400, "body is not a user-properties document");
    _store.Add(*document, NowMs());
    res.set_content("{}", "application/json");
}

void Service::Received(const httplib::Request& req, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    res.set_content(Json::Dump(_store.Received()), "application/json");
}

}  // namespace StandIns::Collector
