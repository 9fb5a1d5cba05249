#include "stand_ins/stand_in_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "bounded_stream.h"
#include "collector/collector_service.h"
#include "connection_pool.h"
#include "engine/exceptions.h"
#include "engine/storage/owner_only.h"
#include "json/value.h"
#include "relay/relay_service.h"
#include "remote_config/remote_config_service.h"
#include "stand_ins/request_bodies.h"
#include "stand_ins/user_backend_store.h"

namespace StandIns {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kText = "text/plain";
constexpr std::size_t kKeepAliveMaxRequests = 100;
constexpr std::chrono::milliseconds kWriteTimeout{5'000};
// A refused request's rest is read and dropped for this long before the connection closes, so
// the client reads the refusal instead of a reset.
constexpr std::chrono::milliseconds kLingerTime{500};
// An idle connection looks this often whether the server is stopping, so stopping need not wait
// out the whole keep-alive time.
constexpr std::chrono::milliseconds kStopPollInterval{50};

// Set by a handler that answers before the whole request was read: its connection ends after the
// answer. Handlers run on the connection's thread.
thread_local bool endConnection = false;

void Fail(httplib::Response& res, int status, const char* message) {
    res.status = status;
    res.set_content(message, kText);
}

// An answer after which the connection's remaining input is not read.
void FailAndEnd(httplib::Response& res, int status, const char* message) {
    endConnection = true;
    res.set_header("Connection", "close");
    Fail(res, status, message);
}

// Judged from the headers alone, before anything of the body is read. "Content-Length: 0" counts
// as no body, while a Transfer-Encoding header counts as one whatever its value.
bool HasBody(const httplib::Request& req) {
    return req.has_header("Transfer-Encoding") ||
           (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
}

// Whole seconds since the epoch, the fraction dropped: the unit in which the store keeps and
// compares expiry times.
std::int64_t Seconds(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

using BodyHandler = std::function<void(const httplib::Request&, const std::string& body, httplib::Response&)>;

// Reads the body (at most `limit` bytes once decoded, whatever its framing) before `handler` runs.
httplib::Server::HandlerWithContentReader WithBody(BodyHandler handler, std::size_t limit) {
    // The handler and the limit are captured by value because the returned function stays
    // registered long after this call has ended.
    return [handler = std::move(handler), limit](const httplib::Request& req, httplib::Response& res,
                                                 const httplib::ContentReader& content) {
        std::string body;
        bool tooLarge = false;
        const bool read = content([&](const char* data, std::size_t size) {
            // The body never grows past the limit, so the subtraction cannot wrap, where adding
            // the two sizes could. With a limit of 10 and 8 bytes held, a piece of 2 is taken and
            // a piece of 3 is refused.
            if (size > limit - body.size()) {
                tooLarge = true;
                // Returning false stops the reader and makes it report failure, so the flag is
                // needed to tell an oversized body from a broken one.
                return false;
            }
            body.append(data, size);
            return true;
        });
        if (!read) {
            // The library sets 413 itself when its own payload limit is passed. Both limits then
            // give the client the same answer.
            if (tooLarge || res.status == 413) return FailAndEnd(res, 413, "body too large");
            return FailAndEnd(res, 400, "body could not be read");
        }
        handler(req, body, res);
    };
}

// A request held in memory, its answer collected.
class MemoryStream final : public httplib::Stream {
  public:
    // Keeps a view, not a copy: the request text must outlive the stream.
    explicit MemoryStream(std::string_view input) : _input(input) {}

    // Moves the collected answer out, so it is called once, after the request has been processed.
    std::string TakeOutput() { return std::move(_output); }

    bool is_readable() const override { return !_input.empty(); }
    bool is_writable() const override { return true; }
    // Hands out at most what is left and consumes it from the front: asked for 4 bytes with 10
    // left, it copies 4 and keeps 6. At the end it reports an error, so a request that was cut
    // short fails instead of waiting for more.
    ssize_t read(char* data, size_t size) override {
        if (_input.empty()) return -1;
        const std::size_t count = std::min(size, _input.size());
        std::memcpy(data, _input.data(), count);
        _input.remove_prefix(count);
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* data, size_t size) override {
        _output.append(data, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        get_remote_ip_and_port(ip, port);
    }
    socket_t socket() const override { return INVALID_SOCKET; }

  private:
    std::string_view _input;
    std::string _output;
};

// cpp-httplib bounds neither the time a request may take as a whole, nor the number of header
// lines, nor a chunked or compressed body; each connection is read through a BoundedStream here.
class BoundedServer final : public httplib::Server {
  public:
    BoundedServer(ConnectionLimits limits, std::chrono::milliseconds keepAliveTimeout)
        : _limits(limits), _keepAliveTimeout(keepAliveTimeout) {}

    // Processes one request on the calling thread and returns the raw answer, status line and
    // headers included. No BoundedStream is involved, so the connection limits do not apply here.
    // The flag is reset first because an earlier request on the same thread may have left it set.
    std::string Answer(std::string_view request) {
        MemoryStream stream(request);
        endConnection = false;
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        return stream.TakeOutput();
    }

    // cpp-httplib listens with a backlog of 5: a burst of clients would wait for SYN retries.
    // Listening again on the bound socket only widens the queue.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

  private:
    // Owns the socket from here on: whichever way the loop ends, the descriptor is shut down and
    // closed at the bottom.
    bool process_and_close_socket(socket_t socket) override {
        // Turns off the delay that would hold back a small write until the client has acknowledged
        // the one before.
        int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        bool refused = false;
        {
            // The enclosing block ends the stream before the bare socket is drained and closed
            // below.
            BoundedStream stream(socket, _limits);
            for (std::size_t served = 0; served < kKeepAliveMaxRequests; ++served) {
                // The first request is read at once. Only later ones may leave the connection idle
                // for the keep-alive time.
                if (served > 0 && !AwaitNextRequest(stream)) break;
                stream.BeginRequest();
                // The flag belongs to the thread, which serves many requests: a value left from an
                // earlier one would end this connection too.
                endConnection = false;
                bool closed = false;
                // Tells the library to announce the close in this answer: on the hundredth
                // request, when served is 99, or once the server is stopping.
                const bool last = served + 1 == kKeepAliveMaxRequests || !is_running();
                const bool answered = process_request(stream, last, closed, nullptr);
                // In these three cases part of the request may still be unread, so the socket is
                // drained before it closes. A plain end, told by closed, needs no draining.
                refused = !answered || stream.Exceeded() || endConnection;
                if (refused || closed) break;
            }
        }
        if (refused) Linger(socket);
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return true;
    }

    bool AwaitNextRequest(BoundedStream& stream) {
        // Counts slices rather than reading a clock, so the wait is rounded up to whole slices: a
        // timeout of 120 ms allows slices at 0, 50 and 100, about 150 ms in all.
        for (auto waited = std::chrono::milliseconds(0); waited < _keepAliveTimeout;
             waited += kStopPollInterval) {
            if (!is_running()) return false;
            if (stream.WaitForInput(kStopPollInterval)) return true;
            // Without this check a client that has hung up would hold its thread until the
            // keep-alive time is over.
            if (HasEnded(stream.socket())) return false;
        }
        return false;
    }

    static bool HasEnded(int socket) {
        pollfd entry{socket, POLLIN, 0};
        // A timeout of zero makes this a look, not a wait. Nothing to read means the client is
        // merely quiet.
        if (::poll(&entry, 1, 0) <= 0) return false;
        char byte;
        // A readable socket that yields 0 bytes was closed by the client, and a negative result is
        // an error. Peeking leaves a real byte in place for the next request.
        return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }

    static void Linger(int socket) {
        ::shutdown(socket, SHUT_WR);
        // The deadline is fixed once, so a client that keeps sending cannot extend it.
        const auto until = std::chrono::steady_clock::now() + kLingerTime;
        char sink[4096];
        for (;;) {
            // Rounded up, since poll takes whole milliseconds: with 0.4 ms left it still waits 1
            // ms, where cutting off would give 0 and end early.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            pollfd entry{socket, POLLIN, 0};
            if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return;
            if (::recv(socket, sink, sizeof sink, 0) <= 0) return;
        }
    }

    ConnectionLimits _limits;
    std::chrono::milliseconds _keepAliveTimeout;
};

}  // namespace

// Members are initialised in the order they are declared. The options come first because the
// services and the server are built from them, and the store comes before the services because its
// initialiser prepares the data folder.
struct StandInServer::Impl {
    Impl(const std::filesystem::path& dataDir, ServerOptions serverOptions)
        : options(std::move(serverOptions)),
          store(PrepareFolder(dataDir) / "users.sqlite"),
          relay(options.relay, options.newClipId),
          remoteConfig(dataDir, options.geolocation),
          collector(options.collector, dataDir),
          server(ConnectionLimits{options.requestTimeout, kWriteTimeout, MaxHeadBytes, MaxHeaderLines,
                                  MaxHeadBytes + 2 * MaxBodyBytes},
                 options.keepAliveTimeout) {}

    // Returns the path it was given so that the folder can be prepared inside the initialiser
    // list, before the database file is opened.
    static std::filesystem::path PrepareFolder(const std::filesystem::path& dataDir) {
        Engine::Storage::PrepareOwnerOnlyFolder(dataDir);
        return dataDir;
    }

    std::int64_t Now() const { return Seconds(options.now()); }

    // The caller's account, or none after answering 401.
    std::optional<std::int64_t> Caller(const httplib::Request& req, httplib::Response& res) {
        // The header's whole value is the token, with no scheme word before it. A missing header
        // reads as empty text and is refused without a lookup. A handler that gets no account must
        // return at once, since the answer is already written.
        const std::string token = req.get_header_value("Authorization");
        auto account = token.empty() ? std::nullopt : store.FindAccount(token);
        if (!account) Fail(res, 401, "unknown or missing token");
        return account;
    }

    // Registers the path in bodyPaths as well as the route. A POST route added to the server
    // directly would have its requests refused as soon as they carry a body. The path is later
    // compared as literal text, so it must not be a pattern.
    void Post(const std::string& path, BodyHandler handler, std::size_t limit = MaxBodyBytes) {
        bodyPaths.insert(path);
        server.Post(path, WithBody(std::move(handler), limit));
    }

    void RelayRoutes() {
        const std::string base(RelayBasePath);
        // Both paths lead to the same call, which receives the request and with it the path that
        // was used.
        for (const bool cached : {false, true}) {
            Post(
                base + (cached ? "cached-gpt-assistant" : "gpt-assistant"),
                [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
                    relay.Chat(req, body, res);
                },
                MaxRelayBodyBytes);
        }
        // A clip path joined to the relay base as a path of its own, or appended to it.
        server.Get(base + "(?:/?relay/)?voice/([0-9a-f]{32})\\.mp3",
                   [this](const httplib::Request& req, httplib::Response& res) { relay.Clip(req, res); });
    }

    void RemoteConfigRoutes() {
        const std::string base(RemoteConfigBasePath);
        server.Get(base + "/config", [this](const httplib::Request& req, httplib::Response& res) {
            remoteConfig.Config(req, res);
        });
        Post(base + "/experiment-variant",
             [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
                 remoteConfig.Report(req, body, res);
             });
        server.Get(base + "/experiment-variant", [this](const httplib::Request& req, httplib::Response& res) {
            remoteConfig.Reports(req, res);
        });
        server.Get(std::string(GeolocationPath), [this](const httplib::Request& req, httplib::Response& res) {
            remoteConfig.Geolocation(req, res);
        });
    }

    void CollectorRoutes() {
        // The call names are appended without a slash, so this base has to end in one, unlike the
        // bases that are joined with "/config" or "/register".
        const std::string base(CollectorBasePath);
        Post(
            base + "event",
            [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
                collector.Events(req, body, res);
            },
            MaxCollectorBodyBytes);
        Post(
            base + "user-property",
            [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
                collector.UserProperties(req, body, res);
            },
            MaxCollectorBodyBytes);
        server.Get(base + "received", [this](const httplib::Request& req, httplib::Response& res) {
            collector.Received(req, res);
        });
    }

    // Has to run before the server starts to listen, because connection threads read the routes
    // and bodyPaths without a lock.
    void Routes() {
        RelayRoutes();
        RemoteConfigRoutes();
        CollectorRoutes();
        const std::string base(UserBackendBasePath);
        // Needs no token: a call creates a new account and answers with its token as plain text.
        server.Get(base + "/register", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(store.Register(), kText);
        });
        server.Get(base + "/id", [this](const httplib::Request& req, httplib::Response& res) {
            const auto account = Caller(req, res);
            if (account) res.set_content(std::to_string(*account), kText);
        });
        Post(base + "/data",
             [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
                 // The token is checked before the body, so an unknown caller gets 401 even when
                 // the body is malformed too.
                 const auto account = Caller(req, res);
                 if (!account) return;
                 if (!Bodies::IsProfile(body)) return Fail(res, 400, "body is not a JSON object");
                 store.SaveProfile(*account, body);
                 // The id is sent as text, not as a number: account 7 gives {"userId":"7"}.
                 res.set_content(Json::Dump(Json::Value{{"userId", std::to_string(*account)}}), kJson);
             });
        Post(base + "/google/bind",
             [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
                 const auto account = Caller(req, res);
                 // The code is redeemed only for a known caller. A wrong token therefore does not
                 // use up the code.
                 const auto platformAccount = account ? Redeem(body, res) : std::nullopt;
                 if (!platformAccount) return;
                 store.Bind(*platformAccount, *account);
                 res.set_content(Json::Dump(Json::Value{{"userId", std::to_string(*account)}}), kJson);
             });
        Post(base + "/google/get",
             [this](const httplib::Request& req, const std::string& body, httplib::Response& res) {
                 // The caller's account serves only as proof of access. The profile returned
                 // belongs to the account bound to the platform account, which may be a different
                 // one.
                 const auto platformAccount = Caller(req, res) ? Redeem(body, res) : std::nullopt;
                 if (!platformAccount) return;
                 const auto bound = store.BoundAccount(*platformAccount);
                 const auto profile = bound ? store.Profile(*bound) : std::nullopt;
                 // Covers both a platform account that is bound to nothing and a bound account
                 // that has not saved a profile yet.
                 if (!profile) {
                     res.status = 204;
                     return;
                 }
                 res.set_content(*profile, kJson);
             });
        Post("/signin/code",
             [this](const httplib::Request&, const std::string& body, httplib::Response& res) {
                 const auto request = Bodies::ParseCodeRequest(body);
                 if (!request) return Fail(res, 400, "no \"account\" text");
                 if (request->secret.empty()) return Fail(res, 401, "no \"secret\" text");
                 // Read once, so that the clearing of old codes and the new code's expiry are
                 // reckoned from the same moment.
                 const auto now = options.now();
                 const auto code = store.IssueSignInCode(request->account, request->secret, Seconds(now),
                                                         Seconds(now + SignInCodeLifetime));
                 // No code comes back when the account was first claimed with another secret.
                 if (!code) return Fail(res, 403, "the account belongs to another secret");
                 res.set_content(Json::Dump(Json::Value{{"code", *code}}), kJson);
             });
        // Only the calls that take a body read one: any other would be read without a bound.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            // Unhandled lets normal routing go on. A body on a GET, or on a POST to an unknown
            // path, is refused here with 400 before any route is looked up.
            if (!HasBody(req) || (req.method == "POST" && bodyPaths.contains(req.path)))
                return httplib::Server::HandlerResponse::Unhandled;
            FailAndEnd(res, 400, "this call takes no body");
            return httplib::Server::HandlerResponse::Handled;
        });
        // Keeps the exception's text away from the client, which sees the same message whatever
        // was thrown.
        server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            Fail(res, 500, "internal error");
        });
    }

    // Turns the code in the body into a platform account, or writes the refusal itself: 400 when
    // the code is absent, 401 when it is not valid. A code that is accepted is spent by the call,
    // so a handler can redeem it once.
    std::optional<std::string> Redeem(const std::string& body, httplib::Response& res) {
        const auto code = Bodies::AuthCode(body);
        if (!code) {
            Fail(res, 400, "auth document has no \"code\" text");
            return std::nullopt;
        }
        auto platformAccount = store.RedeemSignInCode(*code, Now());
        if (!platformAccount) Fail(res, 401, "unknown, spent or expired sign-in code");
        return platformAccount;
    }

    ServerOptions options;
    UserBackendStore store;
    Relay::Service relay;
    RemoteConfig::Service remoteConfig;
    Collector::Service collector;
    BoundedServer server;
    std::set<std::string> bodyPaths;
    int port = 0;
    // Lets the destructor stop waiting when the accept loop has already returned, since
    // is_running() would then stay false for good.
    std::atomic<bool> listenEnded = false;
    std::thread thread;
};

// The lambdas below hold a reference to the Impl, which stays at one heap address. When binding
// fails the exception leaves before the thread exists, so there is nothing to join.
StandInServer::StandInServer(const std::filesystem::path& dataDir, int port, ServerOptions options)
    : _impl(std::make_unique<Impl>(dataDir, std::move(options))) {
    auto& impl = *_impl;
    impl.server.set_payload_max_length(MaxBodyBytes);
    impl.server.set_tcp_nodelay(true);
    // Only what the "Keep-Alive" answer header tells; the connection loop keeps to them itself.
    impl.server.set_keep_alive_max_count(kKeepAliveMaxRequests);
    impl.server.set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(impl.options.keepAliveTimeout).count());
    // The library calls this when listening starts and deletes the pool when listening ends.
    impl.server.new_task_queue = [&impl] {
        return new ConnectionPool(impl.options.initialThreads, impl.options.maxThreads);
    };
    impl.Routes();
    constexpr const char* host = "127.0.0.1";
    // Port 0 lets the system pick a free port, which Port() then tells. A failed bind leaves a
    // value of 0 or less on either branch, and the check below catches both.
    if (port == 0) {
        impl.port = impl.server.bind_to_any_port(host);
    } else if (impl.server.bind_to_port(host, port)) {
        impl.port = port;
    }
    if (impl.port <= 0) throw System::Exception("cannot listen on 127.0.0.1:" + std::to_string(port));
    impl.server.WidenBacklog();
    // listen_after_bind() blocks until the server stops, so it needs a thread of its own.
    impl.thread = std::thread([&impl] {
        impl.server.listen_after_bind();
        impl.listenEnded = true;
    });
}

StandInServer::~StandInServer() {
    // The socket already listens; stop() only takes effect once the accept loop has begun.
    while (!_impl->server.is_running() && !_impl->listenEnded) std::this_thread::yield();
    _impl->server.stop();
    // The thread uses the Impl, which is destroyed right after this body, so it must have ended by
    // then.
    _impl->thread.join();
}

int StandInServer::Port() const {
    return _impl->port;
}

std::string StandInServer::Answer(std::string_view request) {
    return _impl->server.Answer(request);
}

}  // namespace StandIns
