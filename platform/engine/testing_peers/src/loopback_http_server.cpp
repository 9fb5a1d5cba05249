/*
 * Runs a small HTTP/1.1 server on a loopback port, with one thread that accepts connections and a
 * further thread for each connection. A connection thread reads a head and a body, picks the reply
 * scripted for the path, records the request and sends the reply, then waits for the next request
 * on the same connection. The scripted replies, the request record and the connection lists are
 * shared under one mutex, because tests call in while the threads run. Stopping uses a flag, a
 * wake descriptor and a condition variable, so that threads waiting for data and threads sitting
 * out a scripted delay both end before the descriptors are closed.
 */
#include "testing_peers/loopback_http_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "peer_socket.h"

namespace Engine::Testing {

namespace {

// The head limit is tested before each further read, so a head can pass it by up to one 16 KiB
// read before the connection is dropped.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

const char* Reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// The first header that matches wins when a name is repeated, and its value is returned as a copy.
std::optional<std::string> Find(const PeerHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

// Parses "METHOD TARGET VERSION" and the header lines; false on anything malformed.
bool ParseHead(std::string_view head, HttpRequestRecord& request) {
    // The caller cuts the head before its blank line, so the last line has no CRLF. With no
    // headers at all lineEnd is npos, substr takes the whole text and the loop below is skipped.
    auto lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    auto space1 = line.find(' ');
    // Searching from the right leaves extra spaces in the target: "GET /a b HTTP/1.1" gives "/a
    // b". A line with a single space finds the same position twice and is rejected.
    auto space2 = line.rfind(' ');
    if (space1 == std::string_view::npos || space2 == space1) return false;
    request.method = std::string(line.substr(0, space1));
    request.target = std::string(line.substr(space1 + 1, space2 - space1 - 1));
    // The path is the key for replies, so the query is dropped: "/a?x=1" is looked up as "/a",
    // while target keeps the whole text.
    request.path = request.target.substr(0, request.target.find('?'));
    while (lineEnd != std::string_view::npos) {
        head.remove_prefix(lineEnd + 2);
        lineEnd = head.find("\r\n");
        line = head.substr(0, lineEnd);
        if (line.empty()) continue;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        request.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                     std::string(Trim(line.substr(colon + 1))));
    }
    return true;
}

}  // namespace

// No length header is set here; the connection thread adds it from the body size when it sends the
// reply.
HttpReply HttpReply::Text(int status, std::string body, std::string contentType) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers.emplace_back("Content-Type", std::move(contentType));
    return reply;
}

HttpReply HttpReply::Redirect(int status, std::string location) {
    HttpReply reply = Text(status, "moved");
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

HttpReply HttpReply::Stream(std::vector<std::string> chunks, std::chrono::milliseconds interval) {
    HttpReply reply;
    reply.bodyMode = BodyMode::Chunked;
    reply.chunks = std::move(chunks);
    reply.chunkInterval = interval;
    reply.headers.emplace_back("Content-Type", "application/octet-stream");
    return reply;
}

std::optional<std::string> HttpRequestRecord::Header(std::string_view name) const {
    return Find(headers, name);
}

class LoopbackHttpServer::Impl {
  public:
    explicit Impl(std::string urlHost) : _urlHost(std::move(urlHost)) {
        _listenFd = Detail::OpenLoopbackSocket(SOCK_STREAM, _port);
        _acceptor = std::thread([this] { AcceptLoop(); });
    }

    // The order matters. The flag is set under the mutex, so the acceptor either sees it or has
    // already listed its connection and thread. The acceptor is joined before the list of threads
    // is walked, as it is the one that adds to that list. Descriptors are closed last, so that a
    // number cannot be reused while a thread still holds it.
    ~Impl() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            // This ends a send blocked on a peer that has stopped reading, which the wake
            // descriptor cannot do, since it is watched only while waiting to read.
            for (int fd : _connections) ::shutdown(fd, SHUT_RDWR);
        }
        _wake.Signal();
        _stopped.notify_all();
        _acceptor.join();
        for (auto& thread : _threads) thread.join();
        for (int fd : _connections) ::close(fd);
        ::close(_listenFd);
    }

    std::uint16_t Port() const { return _port; }
    const std::string& UrlHost() const { return _urlHost; }

    void Route(std::string path, HttpReply reply) {
        std::lock_guard lock(_mutex);
        _routes[std::move(path)] = std::move(reply);
    }
    void Enqueue(std::string path, HttpReply reply) {
        std::lock_guard lock(_mutex);
        _queued[std::move(path)].push_back(std::move(reply));
    }
    std::vector<HttpRequestRecord> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(_mutex);
        return _requests.size();
    }

  private:
    void AcceptLoop() {
        while (Detail::WaitReadable(_listenFd, _wake.Fd())) {
            int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(_mutex);
            // Checked under the same lock that adds the connection, so no thread can be started
            // after the destructor has shut down the listed ones.
            if (_stopping) {
                ::close(fd);
                return;
            }
            _connections.push_back(fd);
            _threads.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads from the connection until `buffer` holds at least `size` bytes.
    bool Fill(int fd, std::string& buffer, std::size_t size) {
        char chunk[16 * 1024];
        // A read may bring more than was asked for. The surplus stays in the buffer, where it
        // serves as the body or as the start of the next request.
        while (buffer.size() < size) {
            if (!Detail::WaitReadable(fd, _wake.Fd())) return false;
            ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            // Zero means the peer has closed its side, and a negative value is an error; both end
            // the connection.
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(got));
        }
        return true;
    }

    // Waits out a scripted delay; false when the server stops first.
    bool Pause(std::chrono::milliseconds delay) {
        if (delay.count() <= 0) return true;
        std::unique_lock lock(_mutex);
        // wait_for returns the value of the predicate, so true means the server is stopping and a
        // full delay gives false, hence the negation. A stop that came before the wait is noticed
        // at once.
        return !_stopped.wait_for(lock, delay, [this] { return _stopping; });
    }

    // Queued replies for a path are used up first, one per request and in order. After that the
    // path's fixed route is copied for each request, and a path with neither gets a 404.
    HttpReply Pick(const std::string& path) {
        std::lock_guard lock(_mutex);
        if (auto queue = _queued.find(path); queue != _queued.end() && !queue->second.empty()) {
            HttpReply reply = std::move(queue->second.front());
            queue->second.pop_front();
            return reply;
        }
        if (auto route = _routes.find(path); route != _routes.end()) return route->second;
        return HttpReply::Text(404, "no route");
    }

    void Serve(int fd) {
        std::string buffer;
        while (true) {
            std::size_t headEnd;
            while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
                // Asking for one byte more than is held forces at least one read: with 100 bytes
                // buffered it asks for 101 and takes whatever arrives.
                if (buffer.size() > kMaxHead || !Fill(fd, buffer, buffer.size() + 1)) return Close(fd);
            }
            HttpRequestRecord request;
            if (!ParseHead(std::string_view(buffer).substr(0, headEnd), request)) return Close(fd);
            // The 4 covers the blank line's CRLF pair, so the buffer now starts at the body.
            buffer.erase(0, headEnd + 4);

            std::size_t length = 0;
            if (auto value = request.Header("Content-Length")) {
                auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
                // The number must fill the whole value: "12abc" stops at the "a" and drops the
                // connection. Without the header the length stays 0 and the request has no body.
                if (error != std::errc() || end != value->data() + value->size()) return Close(fd);
            }
            if (length > kMaxBody) return Close(fd);
            auto expect = request.Header("Expect");
            // A client that sent this header may hold its body back until it is told to go on, so
            // the interim reply must come before the wait for the body. It is left out when the
            // body is already buffered.
            if (expect && EqualsNoCase(*expect, "100-continue") && buffer.size() < length &&
                !Detail::SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n"))
                return Close(fd);
            if (!Fill(fd, buffer, length)) return Close(fd);
            request.body = buffer.substr(0, length);
            // Only this request's body is removed; bytes of a following request stay for the next
            // round.
            buffer.erase(0, length);

            bool closeAfter = EqualsNoCase(request.Header("Connection").value_or(""), "close");
            HttpReply reply = Pick(request.path);
            {
                std::lock_guard lock(_mutex);
                // Recorded before the delay and the reply, so a test that has received its answer
                // will find the request here. The move is the last use of request, which is why
                // the path and the Connection header are read above.
                _requests.push_back(std::move(request));
            }
            if (!Pause(reply.delay) || !Reply(fd, reply) || closeAfter ||
                reply.bodyMode == HttpReply::BodyMode::DisconnectMidBody)
                return Close(fd);
        }
    }

    bool Reply(int fd, const HttpReply& reply) {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        // A chunked reply sends its chunks and carries no Content-Length; the body field is not
        // used.
        if (reply.bodyMode == HttpReply::BodyMode::Chunked) {
            head += "Transfer-Encoding: chunked\r\n\r\n";
            if (!Detail::SendAll(fd, head)) return false;
            for (std::size_t i = 0; i < reply.chunks.size(); ++i) {
                // The interval falls between chunks, so three chunks wait twice and the first goes
                // out at once.
                if (i > 0 && !Pause(reply.chunkInterval)) return false;
                const std::string& chunk = reply.chunks[i];
                if (chunk.empty()) continue;  // an empty chunk would end the body
                char size[32];
                // Chunk sizes are written in hexadecimal: 26 bytes give "1a".
                std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
                if (!Detail::SendAll(fd, std::string(size) + chunk + "\r\n")) return false;
            }
            return Detail::SendAll(fd, "0\r\n\r\n");
        }
        // The full size is announced even when the body will be cut: a 10-byte body in
        // DisconnectMidBody mode declares 10 and sends 5, and the caller then shuts the connection
        // down.
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        if (reply.bodyMode == HttpReply::BodyMode::DisconnectMidBody)
            return Detail::SendAll(fd, head + reply.body.substr(0, reply.body.size() / 2));
        return Detail::SendAll(fd, head + reply.body);
    }

    // The descriptor itself is closed by the destructor, after every thread has stopped using it.
    void Close(int fd) { ::shutdown(fd, SHUT_RDWR); }

    std::string _urlHost;
    std::uint16_t _port = 0;
    int _listenFd = -1;
    Detail::WakeSignal _wake;
    mutable std::mutex _mutex;
    // Used with _mutex and _stopping to cut scripted delays short.
    std::condition_variable _stopped;
    bool _stopping = false;
    std::map<std::string, HttpReply> _routes;
    std::map<std::string, std::deque<HttpReply>> _queued;
    std::vector<HttpRequestRecord> _requests;
    std::vector<int> _connections;
    // Finished threads stay here until the destructor joins them, so the list grows with each
    // accepted connection.
    std::vector<std::thread> _threads;
    std::thread _acceptor;
};

LoopbackHttpServer::LoopbackHttpServer(std::string urlHost)
    : _impl(std::make_unique<Impl>(std::move(urlHost))) {}
LoopbackHttpServer::~LoopbackHttpServer() = default;

std::uint16_t LoopbackHttpServer::Port() const {
    return _impl->Port();
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://" + _impl->UrlHost() + ":" + std::to_string(_impl->Port()) + std::string(path);
}

void LoopbackHttpServer::Route(std::string path, HttpReply reply) {
    _impl->Route(std::move(path), std::move(reply));
}
void LoopbackHttpServer::Enqueue(std::string path, HttpReply reply) {
    _impl->Enqueue(std::move(path), std::move(reply));
}
std::vector<HttpRequestRecord> LoopbackHttpServer::Requests() const {
    return _impl->Requests();
}
std::size_t LoopbackHttpServer::RequestCount() const {
    return _impl->RequestCount();
}

}  // namespace Engine::Testing
