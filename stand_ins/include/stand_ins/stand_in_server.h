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
//   POST /signin/code   <- {"account": platform account name} -> 200 {"code": one-time code}
// A code is spent by the first /google/* call that presents it; unknown or spent: 401.
//
// Bodies over MaxBodyBytes: 413; bodies that are not the JSON object expected: 400. Tokens,
// codes and profiles are never logged. The data folder is its owner's alone (0700, files 0600).
#include <filesystem>
#include <memory>
#include <string_view>

namespace StandIns {

inline constexpr std::string_view UserBackendBasePath = "/api/v1/Users";
inline constexpr std::size_t MaxBodyBytes = 8 * 1024 * 1024;

class StandInServer {
  public:
    // Opens (or creates) the stores in `dataDir` and listens on 127.0.0.1:`port` (0: a free
    // port) on a thread of its own; connections are accepted once this returns. Throws
    // System::Exception when the folder or the port cannot be used.
    StandInServer(const std::filesystem::path& dataDir, int port);
    // Stops listening and waits for the server thread.
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    int Port() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace StandIns
