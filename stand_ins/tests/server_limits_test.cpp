// What one client can make the stand-in server hold: memory for a request, a thread, the time of
// others. Raw loopback sockets, so requests can be malformed, endless or slow.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"
#include "stand_ins/stand_in_server.h"

namespace {

using namespace std::chrono_literals;
using StandIns::StandInServer;

// Sends hand-made HTTP to the server over plain sockets and checks when it refuses, cuts off or
// keeps serving. RawClient writes arbitrary bytes and reads until the connection closes, so a test
// can leave a request unfinished or put a second one right behind it. Each test starts its own
// server, because timeouts and thread counts differ between them. The ordinary HTTP client appears
// only where a well-behaved caller is needed next to the raw ones.
const std::string kBase(StandIns::UserBackendBasePath);

// A loopback connection whose reads give up after a few seconds, so a server that never answers
// fails the test instead of hanging it.
class RawClient {
  public:
    // The receive limit is set before connecting and applies to each single read. A failed
    // connection is only recorded, since a constructor can't use the ASSERT macros; tests check
    // Connected.
    explicit RawClient(int port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval limit{5, 0};
        ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(_fd); }
    // The object owns its descriptor, and a copy would close the same one twice.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return _connected; }
    // False once the server has stopped taking bytes.
    bool Send(const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            // The system may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a
            // write to a closed connection into an error; otherwise SIGPIPE would end the test
            // process.
            const ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Everything until the server closes (or the read limit passes).
    std::string ReadToEnd() {
        std::string text;
        char buffer[4096];
        // Zero means that the server closed, and a negative value an error or the five-second
        // limit. Both end the loop and keep what has been read.
        for (ssize_t n; (n = ::recv(_fd, buffer, sizeof buffer, 0)) > 0;) text.append(buffer, n);
        return text;
    }
    // Whether the server closed the connection within `wait`.
    bool ClosedWithin(std::chrono::milliseconds wait) {
        pollfd entry{_fd, POLLIN, 0};
        // Nothing to read within the wait counts as still open.
        if (::poll(&entry, 1, static_cast<int>(wait.count())) <= 0) return false;
        char byte;
        // Peeking leaves the byte in place. No byte means that the connection was closed or reset;
        // otherwise a response is waiting, which is drained to its end before the comma expression
        // yields true.
        return ::recv(_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0 || (ReadToEnd(), true);
    }

  private:
    int _fd;
    bool _connected = false;
};

std::string StatusLine(const std::string& response) {
    // Without a line end, find returns npos and the whole text is the result, so an empty response
    // compares as an empty status line.
    return response.substr(0, response.find("\r\n"));
}

class ServerLimitsTest : public ::testing::Test {
  protected:
    StorageTesting::TempDir _dir;
};

TEST_F(ServerLimitsTest, OversizeOrMisplacedBodiesAndOverlongHeadsAreRefused) {
    StandInServer server(_dir.Path(), 0);
    std::string manyHeaders;
    // As many headers as the limit allows; together with the Host line of each request that is
    // already one too many.
    for (std::size_t i = 0; i < StandIns::MaxHeaderLines; ++i)
        manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
    // One chunk of the whole limit, then more: a JSON object that is too large.
    std::string chunk = "{\"x\": \"" + std::string(StandIns::MaxBodyBytes, 'a');
    std::string chunked;
    for (const std::string& piece : {chunk, std::string("\"}")}) {
        char size[32];
        // A chunk is its size in hexadecimal, a line end, the data and another line end, so 16
        // bytes are announced as "10". The chunk of size zero after the loop ends the body.
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        chunked += size + piece + "\r\n";
    }
    chunked += "0\r\n\r\n";
    std::string compressed;
    // A long run of one letter shrinks to very little, so the Content-Length sent is far below the
    // limit. Only counting the decoded bytes reveals the size.
    httplib::detail::gzip_compressor().compress(chunk.data(), chunk.size(), true,
                                                [&](const char* data, std::size_t size) {
                                                    compressed.append(data, size);
                                                    return true;
                                                });
    // The head is left open, without its blank line, so each case can add headers. The trailing
    // underscore avoids the keyword register.
    const std::string register_ = "GET " + kBase + "/register HTTP/1.1\r\nHost: x\r\n";
    // For the accepted case two headers are cut from the front, making room for Host and
    // Connection. "X-0: v" with its line end is 8 bytes, so the cut is at 2 * (6 + 2) = 16, where
    // X-2 starts. Connection: close lets the read end at once instead of running into its limit.
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    } cases[] = {
        {"headers at the bound",
         register_ + "Connection: close\r\n" + manyHeaders.substr(2 * (manyHeaders.find("\r\n") + 2)) +
             "\r\n",
         "HTTP/1.1 200 OK"},
        {"a header too many", register_ + manyHeaders + "\r\n", "HTTP/1.1 400 Bad Request"},
        {"a head too large", register_ + "X-Big: " + std::string(StandIns::MaxHeadBytes, 'b') + "\r\n\r\n",
         "HTTP/1.1 400 Bad Request"},
        {"a chunked body too large",
         "POST /signin/code HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked,
         "HTTP/1.1 413 Payload Too Large"},
        {"a compressed body too large once decoded",
         "POST /signin/code HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\nContent-Length: " +
             std::to_string(compressed.size()) + "\r\n\r\n" + compressed,
         "HTTP/1.1 413 Payload Too Large"},
        {"a body on a call that takes none", register_ + "Transfer-Encoding: chunked\r\n\r\n" + chunked,
         "HTTP/1.1 400 Bad Request"},
        {"a body to an unknown call",
         "POST /unknown HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked,
         "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        // A refused request has a second one right behind it, which must get no answer: leftover
        // body bytes could otherwise be taken for a new request. The result of Send is ignored
        // because the server may close before it has taken everything.
        client.Send(c.request + (std::string(c.status).ends_with("200 OK") ? "" : "GET / HTTP/1.1\r\n\r\n"));
        const std::string response = client.ReadToEnd();
        EXPECT_EQ(StatusLine(response), c.status) << response.substr(0, 300);
        if (!std::string(c.status).ends_with("200 OK")) {
            // The search starts at 1 to skip the response's own status line.
            EXPECT_EQ(response.find("HTTP/1.1", 1), std::string::npos) << "nothing after a refusal is served";
        }
    }
}

// The bound counts from the request's start: a byte now and then does not extend it.
TEST_F(ServerLimitsTest, AClientThatTricklesItsRequestIsCutOff) {
    StandInServer server(_dir.Path(), 0, {.requestTimeout = 200ms});
    RawClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    const std::string request =
        "POST " + kBase + "/data HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n";
    bool closed = false;
    // At most 200 bytes with a pause of up to 30 ms each, so the loop ends after about six seconds
    // even if the server never closes. Each pause is well below the 200 ms bound, so a timer
    // restarted by every byte would not fire.
    for (std::size_t sent = 0; !closed && sent < 200; ++sent) {
        // Once the head is sent, filler follows. The announced 100000 bytes are never reached, so
        // the request can't complete.
        closed = !client.Send(std::string(1, sent < request.size() ? request[sent] : '{')) ||
                 client.ClosedWithin(30ms);
    }
    EXPECT_TRUE(closed);
}

// Far more waiting clients than the threads it starts with, and than cpp-httplib's own pool.
TEST_F(ServerLimitsTest, SlowClientsHoldUpNoOneElse) {
    // The timeout is long so that the waiting clients are still connected when the ordinary call
    // is made. Cutting them off can't be what frees the server.
    StandInServer server(_dir.Path(), 0, {.requestTimeout = 60s, .initialThreads = 1});
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 32; ++i) {
        slow.push_back(std::make_unique<RawClient>(server.Port()));
        ASSERT_TRUE(slow.back()->Connected());
        // The blank line that ends the head is missing, so the server keeps waiting on each of
        // these connections.
        slow.back()->Send("GET " + kBase + "/register HTTP/1.1\r\nHost: x\r\n");
    }
    httplib::Client client("127.0.0.1", server.Port());
    // Much shorter than the 60 s bound: a call queued behind the slow clients fails here.
    client.set_read_timeout(3s);
    auto res = client.Get(kBase + "/register");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    slow.clear();
}

// Found among this process's descriptors: the server's end of each connection.
TEST_F(ServerLimitsTest, ConnectionsSendWithoutDelay) {
    StandInServer server(_dir.Path(), 0);
    httplib::Client client("127.0.0.1", server.Port());
    // The connection has to outlive the response, or the server's end would be gone before the
    // scan.
    client.set_keep_alive(true);
    ASSERT_EQ(client.Get(kBase + "/register")->status, 200);
    int found = 0;
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        int listening = 0;
        socklen_t size = sizeof listening;
        // Skips numbers that are no open socket, then anything not bound to the server's port. The
        // client's end has a port of its own and drops out here, and the listening socket, which
        // shares the port, is excluded by SO_ACCEPTCONN.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != server.Port() ||
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening)
            continue;
        int noDelay = 0;
        // getsockopt writes the length back, so it is set again before the next use.
        size = sizeof noDelay;
        ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
        EXPECT_NE(noDelay, 0) << "descriptor " << fd;
        ++found;
    }
    // One client makes one connection. Zero would mean that the loop had checked nothing.
    EXPECT_EQ(found, 1);
}

}  // namespace
