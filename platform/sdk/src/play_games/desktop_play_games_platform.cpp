#include "sdk/play_games/desktop_play_games_platform.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <utility>

#include "async/task.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "json/value.h"

namespace Sdk::PlayGames {

namespace {

constexpr std::string_view kTag = "[PlayGames] ";
constexpr std::size_t kMaxReplyBytes = 16 * 1024;

std::string CodeFrom(const Engine::Net::WebRequestResult& reply) {
    if (!reply.IsSuccess()) {
        Engine::Debug::LogWarning(std::string(kTag) +
                                  "server auth code request failed: " + Engine::Net::ToString(reply.result) +
                                  " " + std::to_string(reply.responseCode));
        return {};
    }
    Json::Value document = Json::Parse(reply.text);
    const auto code = document.is_object() ? document.find("code") : document.end();
    if (!document.is_object() || code == document.end() || !code->is_string()) {
        Engine::Debug::LogWarning(std::string(kTag) + "server auth code reply has no \"code\" text");
        return {};
    }
    return code->get<std::string>();
}

// Runs apart from the platform object, so the platform may go while a request is in flight.
Async::Task<> FetchCode(std::string url, std::string account, std::function<void(std::string)> callback) {
    std::string code;
    try {
        Json::Value body = Json::Value::object();
        body["account"] = account;
        auto request = Engine::Net::WebRequest::Post(std::move(url), Json::Dump(body), "application/json");
        request.SetTimeout(DesktopPlayGamesPlatform::kCodeRequestTimeout);
        request.SetMaxResponseBytes(kMaxReplyBytes);
        code = CodeFrom(co_await request.Send());
    } catch (...) {
        Engine::Debug::LogWarning(std::string(kTag) + "server auth code request failed: " +
                                  Engine::Debug::Describe(std::current_exception()));
    }
    callback(std::move(code));
}

}  // namespace

std::shared_ptr<DesktopPlayGamesPlatform> DesktopPlayGamesPlatform::FromSettings(
    const Engine::AppSettings& settings) {
    return std::make_shared<DesktopPlayGamesPlatform>(
        settings.GetString(Engine::SettingKeys::SignInAccount),
        OriginOf(settings.GetString(Engine::SettingKeys::BackendUrl)));
}

std::string DesktopPlayGamesPlatform::OriginOf(std::string_view url) {
    const auto scheme = url.find("://");
    const auto hostStart = scheme == std::string_view::npos ? scheme : scheme + 3;
    const auto hostEnd =
        hostStart == std::string_view::npos ? hostStart : url.find_first_of("/?#", hostStart);
    const auto end = hostEnd == std::string_view::npos ? url.size() : hostEnd;
    if (scheme == 0 || hostStart == std::string_view::npos || end == hostStart)
        throw System::FormatException("\"" + std::string(url) + "\" is no address with a scheme and a host");
    return std::string(url.substr(0, end));
}

std::string DesktopPlayGamesPlatform::UserIdFor(std::string_view account) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : account) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char digits[24];
    std::snprintf(digits, sizeof digits, "g%020llu", static_cast<unsigned long long>(hash));
    return digits;
}

DesktopPlayGamesPlatform::DesktopPlayGamesPlatform(std::string account, std::string backendOrigin)
    : _account(std::move(account)), _backendOrigin(std::move(backendOrigin)) {
    while (!_backendOrigin.empty() && _backendOrigin.back() == '/') _backendOrigin.pop_back();
}

void DesktopPlayGamesPlatform::Authenticate(std::function<void(SignInStatus)> callback) {
    if (!callback) throw System::ArgumentNullException("Authenticate needs a callback");
    _signedIn = !_account.empty();
    if (_debugLog) {
        Engine::Debug::Log(std::string(kTag) +
                           (_signedIn ? "signed in the local account" : "no sign-in account is set"));
    }
    callback(_signedIn ? SignInStatus::Success : SignInStatus::InternalError);
}

std::string DesktopPlayGamesPlatform::LocalUserId() const {
    return _signedIn ? UserIdFor(_account) : std::string();
}

void DesktopPlayGamesPlatform::RequestServerSideAccess(bool, std::function<void(std::string)> callback) {
    if (!callback) throw System::ArgumentNullException("RequestServerSideAccess needs a callback");
    // Every code the stand-in issues is fresh, so a forced refresh changes nothing here.
    if (!_signedIn) return callback(std::string());
    FetchCode(_backendOrigin + std::string(kCodePath), _account, std::move(callback)).Forget();
}

}  // namespace Sdk::PlayGames
