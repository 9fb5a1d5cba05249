#pragma once
// The local program that stands in for the servers outside the app, on 127.0.0.1 only.
//
// User backend, under UserBackendBasePath (the path of the app's default "backendUrl"):
//   GET  /register      -> 200 text/plain: a new account's token
//   GET  /id            -> 200 text/plain: the account's id
//   POST /data          <- a JSON object, the profile; -> 200 {"userId": id}
//   POST /google/bind   <- {"code": sign-in code}; binds the platform account -> 200 {"userId": id}
//   POST /google/get    <- {"code": sign-in code}; -> 200 the bound account's profile, 204 none
// Every call but /register needs the token itself in "Authorization" (401 otherwise).
//
// Sign-in (what the platform's sign-in would hand the app as a server auth code):
//   POST /signin/code   <- {"account": platform account name, "secret": the account's secret}
//                       -> 200 {"code": one-time code}
// The first secret presented for an account is the one it keeps (stored as a digest): no secret
// is 401, another one 403. A code is spent by the first /google/* call that presents it and
// expires after SignInCodeLifetime; unknown, spent or expired: 401.
//
// Chat relay, under RelayBasePath (the path of the app's default "relayUrl"):
//   POST gpt-assistant          <- a conversation request  -> 200 the answer document
//   POST cached-gpt-assistant   <- a cacheable request     -> 200 the answer document
//   GET  voice/<id>.mp3         -> 200 audio/mpeg: the voice of an answer (its "clipUrl")
// Every relay call needs "x-api-key" equal to ServerOptions::relay's key (401 otherwise, and
// always when that key is empty); request bodies over MaxRelayBodyBytes: 413; a body that is not
// a relay request: 400; a completions server that fails: 502. No conversation text is logged.
//
// Event collector, under CollectorBasePath (the app's default "collectorUrl" plus the client's
// paths):
//   POST event           <- an events document          -> 200 {}
//   POST user-property   <- a user-properties document  -> 200 {}
//   GET  received        -> 200 {"events": [...], "user_properties": [...]}: all stored, for tests
// Every collector call needs "Authorization: Bearer <ServerOptions::collector's token>" (401
// otherwise, and always when that token is empty); bodies over MaxCollectorBodyBytes: 413; a
// body that is not the document: 400 (stand_ins/collector_documents.h). Stored in SQLite.
//
// Remote configuration under RemoteConfigBasePath (the path of the app's default
// "remoteConfigUrl" and "/api/v1.0"), and the IP geolocation at GeolocationPath (the app's
// default "geoIpUrl"); see remote_config/remote_config_service.h:
//   GET  config               -> 200 the editable document in the data folder
//   POST experiment-variant   <- the app's report of the variants an install entered -> 200 {}
//   GET  experiment-variant   -> 200 every report received (for tests)
//   GET  /geoip               -> 200 {"countryCode", "city"} of ServerOptions::geolocation
// The configuration calls need a bearer token in "Authorization" (401 otherwise).
//
// Bodies over MaxBodyBytes (after decoding, whatever their framing): 413; bodies that are not the
// JSON object expected: 400; a body on a call that takes none: 400. A request head over
// MaxHeadBytes or MaxHeaderLines, or a request that does not arrive within the request timeout,
// is refused (400) or cut off, and its connection closed. Each connection is served on a thread
// of its own (up to ServerOptions::maxThreads), so slow clients hold up no one else. Tokens,
// secrets, codes and profiles are never logged. The data folder is its owner's alone (0700,
// files 0600).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "stand_ins/collector_settings.h"
#include "stand_ins/relay_settings.h"
#include "stand_ins/remote_config_settings.h"

namespace StandIns {

inline constexpr std::string_view UserBackendBasePath = "/api/v1/Users";
inline constexpr std::string_view RelayBasePath = "/relay/";
inline constexpr std::size_t MaxBodyBytes = 8 * 1024 * 1024;
// Eleven turns and four instructions fit many times over.
inline constexpr std::size_t MaxRelayBodyBytes = 1024 * 1024;
inline constexpr std::string_view CollectorBasePath = "/collector/";
// A batch of a few hundred events fits many times over.
inline constexpr std::size_t MaxCollectorBodyBytes = 1024 * 1024;
inline constexpr std::size_t MaxHeadBytes = 64 * 1024;
inline constexpr std::size_t MaxHeaderLines = 100;
inline constexpr std::chrono::minutes SignInCodeLifetime{10};

struct ServerOptions {
    // From a request's first byte (a connection's start for its first) to its last.
    std::chrono::milliseconds requestTimeout{10'000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds keepAliveTimeout{5'000};
    std::size_t initialThreads = 4;
    std::size_t maxThreads = 128;
    RelaySettings relay;
    // The country and city the geolocation stand-in answers with.
    GeolocationSettings geolocation;
    CollectorSettings collector;
    // Ids of the relay's voice clips (32 hexadecimal digits); random when empty.
    std::function<std::string()> newClipId;
    // The clock the sign-in codes expire by.
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };
};

class StandInServer {
  public:
    // Opens (or creates) the stores in `dataDir` and listens on 127.0.0.1:`port` (0: a free
    // port) on a thread of its own; connections are accepted once this returns. Throws
    // System::Exception when the folder or the port cannot be used.
    StandInServer(const std::filesystem::path& dataDir, int port, ServerOptions options = {});
    // Stops listening and waits for the connections being served.
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    int Port() const;
    // The answer to one request given as its bytes, as a connection that then closes would get
    // it, without a socket (the time bound aside): for tests and fuzzing.
    std::string Answer(std::string_view request);

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace StandIns
