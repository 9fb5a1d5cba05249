#pragma once
// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests and benchmarks. It answers
// with scripted replies and records every request as it came: method, target, headers in their
// order on the wire, body. Its own threads serve the connections; stopping (the destructor) cuts
// any delay or stream short and joins them.
//
// It reads the request head itself rather than through an HTTP library, since the libraries at
// hand keep headers sorted by name and the order on the wire is part of what tests check.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Testing {

using PeerHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
    enum class BodyMode {
        Whole,              // Content-Length and the body
        Chunked,            // Transfer-Encoding: chunked, one chunk per entry of `chunks`
        DisconnectMidBody,  // Content-Length of the whole body, half of it, then the connection closes
    };

    int status = 200;
    PeerHeaders headers;
    std::string body;
    BodyMode bodyMode = BodyMode::Whole;
    std::vector<std::string> chunks;
    std::chrono::milliseconds delay{0};          // before the status line
    std::chrono::milliseconds chunkInterval{0};  // between chunks

    static HttpReply Text(int status, std::string body, std::string contentType = "text/plain");
    static HttpReply Redirect(int status, std::string location);
    static HttpReply Stream(std::vector<std::string> chunks, std::chrono::milliseconds interval = {});
    // `plain` gzip-compressed, with "Content-Encoding: gzip".
    static HttpReply Gzip(int status, std::string_view plain, std::string contentType = "text/plain");
};

struct HttpRequestRecord {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;
    PeerHeaders headers;
    std::string body;

    std::optional<std::string> Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const { return Header(name).has_value(); }
};

class LoopbackHttpServer {
  public:
    // `urlHost` is the host name Url() writes ("127.0.0.1" or "localhost"); the server listens on
    // 127.0.0.1 either way, so two servers can stand for two different hosts.
    explicit LoopbackHttpServer(std::string urlHost = "127.0.0.1");
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t Port() const;
    std::string Url(std::string_view path = "/") const;

    // The reply to every request for `path` (any method, query ignored). Unrouted paths get 404.
    void Route(std::string path, HttpReply reply);
    // The reply to the next request for `path` only; queued replies go before the route's.
    void Enqueue(std::string path, HttpReply reply);

    std::vector<HttpRequestRecord> Requests() const;
    std::size_t RequestCount() const;

    class Impl;

  private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Testing
