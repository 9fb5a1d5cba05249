#include "stand_ins/stand_in_server.h"

#include <httplib.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "engine/exceptions.h"
#include "json/value.h"
#include "owner_only.h"
#include "stand_ins/user_backend_store.h"

namespace StandIns {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kText = "text/plain";

void Fail(httplib::Response& res, int status, const char* message) {
    res.status = status;
    res.set_content(message, kText);
}

// The body as a JSON object, or none after answering 400.
std::optional<Json::Value> ObjectBody(const httplib::Request& req, httplib::Response& res) {
    try {
        Json::Value body = Json::Parse(req.body);
        if (body.is_object()) return body;
    } catch (const std::exception&) {
    }
    Fail(res, 400, "body is not a JSON object");
    return std::nullopt;
}

// The "code" of an auth document, or none after answering 400.
std::optional<std::string> AuthCode(const httplib::Request& req, httplib::Response& res) {
    auto body = ObjectBody(req, res);
    if (!body) return std::nullopt;
    const auto code = body->find("code");
    if (code == body->end() || !code->is_string()) {
        Fail(res, 400, "auth document has no \"code\" text");
        return std::nullopt;
    }
    return code->get<std::string>();
}

}  // namespace

struct StandInServer::Impl {
    explicit Impl(const std::filesystem::path& dataDir) : store(PrepareFolder(dataDir) / "users.sqlite") {}

    static std::filesystem::path PrepareFolder(const std::filesystem::path& dataDir) {
        PrepareOwnerOnlyFolder(dataDir);
        return dataDir;
    }

    // Runs `handler` with the caller's account, or answers 401.
    template <typename Handler>
    httplib::Server::Handler Authorized(Handler handler) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            const std::string token = req.get_header_value("Authorization");
            const auto account = token.empty() ? std::nullopt : store.FindAccount(token);
            if (!account) return Fail(res, 401, "unknown or missing token");
            handler(*account, req, res);
        };
    }

    void Routes() {
        const std::string base(UserBackendBasePath);
        server.Get(base + "/register", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(store.Register(), kText);
        });
        server.Get(base + "/id",
                   Authorized([](std::int64_t account, const httplib::Request&, httplib::Response& res) {
                       res.set_content(std::to_string(account), kText);
                   }));
        server.Post(base + "/data", Authorized([this](std::int64_t account, const httplib::Request& req,
                                                      httplib::Response& res) {
                        if (!ObjectBody(req, res)) return;
                        store.SaveProfile(account, req.body);
                        res.set_content(Json::Dump(Json::Value{{"userId", std::to_string(account)}}), kJson);
                    }));
        server.Post(
            base + "/google/bind",
            Authorized([this](std::int64_t account, const httplib::Request& req, httplib::Response& res) {
                const auto platformAccount = Redeem(req, res);
                if (!platformAccount) return;
                store.Bind(*platformAccount, account);
                res.set_content(Json::Dump(Json::Value{{"userId", std::to_string(account)}}), kJson);
            }));
        server.Post(base + "/google/get",
                    Authorized([this](std::int64_t, const httplib::Request& req, httplib::Response& res) {
                        const auto platformAccount = Redeem(req, res);
                        if (!platformAccount) return;
                        const auto bound = store.BoundAccount(*platformAccount);
                        const auto profile = bound ? store.Profile(*bound) : std::nullopt;
                        if (!profile) {
                            res.status = 204;
                            return;
                        }
                        res.set_content(*profile, kJson);
                    }));
        server.Post("/signin/code", [this](const httplib::Request& req, httplib::Response& res) {
            auto body = ObjectBody(req, res);
            if (!body) return;
            const auto name = body->find("account");
            if (name == body->end() || !name->is_string() || name->get<std::string>().empty()) {
                return Fail(res, 400, "no \"account\" text");
            }
            const std::string code = store.IssueSignInCode(name->get<std::string>());
            res.set_content(Json::Dump(Json::Value{{"code", code}}), kJson);
        });
        server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            Fail(res, 500, "internal error");
        });
    }

    std::optional<std::string> Redeem(const httplib::Request& req, httplib::Response& res) {
        const auto code = AuthCode(req, res);
        if (!code) return std::nullopt;
        auto platformAccount = store.RedeemSignInCode(*code);
        if (!platformAccount) Fail(res, 401, "unknown or spent sign-in code");
        return platformAccount;
    }

    UserBackendStore store;
    httplib::Server server;
    int port = 0;
    std::atomic<bool> listenEnded = false;
    std::thread thread;
};

StandInServer::StandInServer(const std::filesystem::path& dataDir, int port)
    : _impl(std::make_unique<Impl>(dataDir)) {
    auto& impl = *_impl;
    impl.server.set_payload_max_length(MaxBodyBytes);
    impl.Routes();
    constexpr const char* host = "127.0.0.1";
    if (port == 0) {
        impl.port = impl.server.bind_to_any_port(host);
    } else if (impl.server.bind_to_port(host, port)) {
        impl.port = port;
    }
    if (impl.port <= 0) throw System::Exception("cannot listen on 127.0.0.1:" + std::to_string(port));
    impl.thread = std::thread([&impl] {
        impl.server.listen_after_bind();
        impl.listenEnded = true;
    });
}

StandInServer::~StandInServer() {
    // The socket already listens; stop() only takes effect once the accept loop has begun.
    while (!_impl->server.is_running() && !_impl->listenEnded) std::this_thread::yield();
    _impl->server.stop();
    _impl->thread.join();
}

int StandInServer::Port() const {
    return _impl->port;
}

}  // namespace StandIns
