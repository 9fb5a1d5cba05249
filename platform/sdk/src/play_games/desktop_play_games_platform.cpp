/*
 * Signs in one local account and fetches server auth codes for it from the backend. Authenticate
 * must have succeeded before RequestServerSideAccess sends anything; that call prepares the
 * address and the account's secret and hands them to FetchCode, which posts them and reads the
 * reply through CodeFrom and ParseCodeReply. Once a callback is given, a failure to get a code
 * reaches it as an empty string, not as an exception.
 */
#include "sdk/play_games/desktop_play_games_platform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "async/task.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/secure_random.h"
#include "json/value.h"

namespace Sdk::PlayGames {

namespace {

constexpr std::string_view kTag = "[PlayGames] ";
constexpr std::size_t kMaxReplyBytes = 16 * 1024;

// Folds a failed request and an unusable reply into the same empty string; the warning in the log
// is what tells them apart.
std::string CodeFrom(const Engine::Net::WebRequestResult& reply) {
    if (!reply.IsSuccess()) {
        Engine::Debug::LogWarning(std::string(kTag) +
                                  "server auth code request failed: " + Engine::Net::ToString(reply.result) +
                                  " " + std::to_string(reply.responseCode));
        return {};
    }
    auto code = DesktopPlayGamesPlatform::ParseCodeReply(reply.text);
    if (!code) {
        Engine::Debug::LogWarning(std::string(kTag) + "server auth code reply has no \"code\" text");
        return {};
    }
    return std::move(*code);
}

// Runs apart from the platform object, so the platform may go while a request is in flight.
Async::Task<> FetchCode(std::string url, std::string account, std::string secret,
                        std::function<void(std::string)> callback) {
    // Stays empty when anything in the try block throws, so the callback below still gets its
    // answer.
    std::string code;
    try {
        Json::Value body = Json::Value::object();
        body["account"] = account;
        body["secret"] = secret;
        auto request = Engine::Net::WebRequest::Post(std::move(url), Json::Dump(body), "application/json");
        request.SetTimeout(DesktopPlayGamesPlatform::kCodeRequestTimeout);
        request.SetMaxResponseBytes(kMaxReplyBytes);
        code = CodeFrom(co_await request.Send());
    } catch (...) {
        Engine::Debug::LogWarning(std::string(kTag) + "server auth code request failed: " +
                                  Engine::Debug::Describe(std::current_exception()));
    }
    // Called outside the try block, so an exception from the callback isn't logged as a failed
    // request and can't lead to a second call.
    callback(std::move(code));
}

}  // namespace

std::shared_ptr<DesktopPlayGamesPlatform> DesktopPlayGamesPlatform::FromSettings(
    const Engine::AppSettings& settings, std::shared_ptr<Engine::ICredentialStore> credentials) {
    std::string url = settings.GetString(Engine::SettingKeys::BackendUrl);
    try {
        // Run just for its check, so that a bad address is reported at start-up. The platform is
        // built all the same, and each later code request then fails in OriginOf and delivers an
        // empty code.
        OriginOf(url);
    } catch (const System::FormatException&) {
        Engine::Debug::LogWarning(std::string(kTag) + "the setting \"" +
                                  std::string(Engine::SettingKeys::BackendUrl) +
                                  "\" is no address with a scheme and a host: sign-in codes and calls to the "
                                  "user backend fail, and the app goes on with its local profile");
    }
    return std::make_shared<DesktopPlayGamesPlatform>(settings.GetString(Engine::SettingKeys::SignInAccount),
                                                      std::move(credentials),
                                                      [url = std::move(url)] { return url; });
}

// Malformed JSON, a document that is no object, and a "code" that is absent or no string all give
// nullopt. An empty "code" string is returned as it is.
std::optional<std::string> DesktopPlayGamesPlatform::ParseCodeReply(std::string_view body) {
    try {
        Json::Value document = Json::Parse(body);
        if (!document.is_object()) return std::nullopt;
        const auto code = document.find("code");
        if (code == document.end() || !code->is_string()) return std::nullopt;
        return code->get<std::string>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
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

// The same account gives the same id on every run, so changing the hash or the format would give
// existing users new ids. An empty account skips the loop and yields "g14695981039346656037".
std::string DesktopPlayGamesPlatform::UserIdFor(std::string_view account) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    // Read as unsigned, because a signed byte above 127 would extend its sign into the upper bits
    // and change the hash.
    for (unsigned char c : account) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // The largest 64-bit value has 20 digits, so the text takes 21 characters and a terminator,
    // which fits in 24. Smaller values are padded with zeros to the same length.
    char digits[24];
    std::snprintf(digits, sizeof digits, "g%020llu", static_cast<unsigned long long>(hash));
    return digits;
}

DesktopPlayGamesPlatform::DesktopPlayGamesPlatform(std::string account,
                                                   std::shared_ptr<Engine::ICredentialStore> credentials,
                                                   BackendUrlSource backendUrl)
    : _account(std::move(account)), _credentials(std::move(credentials)) {
    if (!_credentials)
        throw System::ArgumentNullException("DesktopPlayGamesPlatform needs a credential store");
    // Goes through the setter so that an empty source is refused here as well.
    SetBackendUrlSource(std::move(backendUrl));
}

void DesktopPlayGamesPlatform::SetBackendUrlSource(BackendUrlSource backendUrl) {
    if (!backendUrl) throw System::ArgumentNullException("DesktopPlayGamesPlatform needs a backend address");
    _backendUrl = std::move(backendUrl);
}

// Returns the account's stored secret, or makes one and stores it on first use. An empty stored
// value counts as missing. The account is part of the key, so changing accounts changes the secret
// too.
std::string DesktopPlayGamesPlatform::Secret() {
    const std::string key = std::string(kSecretKeyPrefix) + _account;
    if (auto secret = _credentials->Get(key); secret && !secret->empty()) return *secret;
    std::string secret = Engine::SecureRandom::HexToken();
    _credentials->Set(key, secret);
    return secret;
}

void DesktopPlayGamesPlatform::Authenticate(std::function<void(SignInStatus)> callback) {
    if (!callback) throw System::ArgumentNullException("Authenticate needs a callback");
    // Set before the callback runs, so the callback can already read LocalUserId. Sign-in is
    // decided locally, by whether an account is set, and the callback runs before this method
    // returns.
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
    std::string url;
    std::string secret;
    // The address source, OriginOf and the credential store can all throw. Catching here turns
    // that into an empty code, as for a request that fails later.
    try {
        url = OriginOf(_backendUrl()) + std::string(kCodePath);
        secret = Secret();
    } catch (...) {
        Engine::Debug::LogWarning(std::string(kTag) + "server auth code request failed: " +
                                  Engine::Debug::Describe(std::current_exception()));
        return callback(std::string());
    }
    FetchCode(std::move(url), _account, std::move(secret), std::move(callback)).Forget();
}

}  // namespace Sdk::PlayGames
