/*
 * Reads and writes one socket for the HTTP library while holding each request to its limits. Input
 * goes from the socket into a small buffer in Fill, and read copies from there and passes the same
 * bytes to Count, which follows the head line by line and adds up sizes. Waiting for input ends at
 * a deadline set once per request, while each write gets a time limit of its own. BeginRequest has
 * to run before each further request on a kept connection, or its bytes and time are charged to
 * the one before.
 */
#include "bounded_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace StandIns {
namespace {

// Waits for `events` until `deadline`; false on time-out or error.
bool Await(int socket, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Rounded up, so that a remaining 0.4 ms waits 1 ms instead of counting as expired.
        // Recomputed on each pass, so interrupting signals cannot stretch the wait.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
        // Also true for a hang-up or socket error, which the recv or send that follows then
        // reports.
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

void Describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

BoundedStream::BoundedStream(int socket, const ConnectionLimits& limits) : _socket(socket), _limits(limits) {
    BeginRequest();
}

// Leaves the buffer alone, as it may already hold the start of the next request, and leaves
// `_exceeded` set, so a connection that broke a bound stays unusable.
void BoundedStream::BeginRequest() {
    _deadline = std::chrono::steady_clock::now() + _limits.requestTimeout;
    _requestBytes = 0;
    _inHead = true;
    _headerLines = 0;
    _lineLength = 0;
}

bool BoundedStream::WaitForInput(std::chrono::milliseconds timeout) {
    if (_begin < _end) return true;
    if (!Await(_socket, POLLIN, std::chrono::steady_clock::now() + timeout)) return false;
    char byte;
    // poll also reports a closed connection as readable, and only recv tells the two apart by
    // returning 0. Peeking leaves the byte in place for Fill.
    const ssize_t peeked = ::recv(_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked > 0;
}

bool BoundedStream::is_readable() const {
    return _begin < _end || Await(_socket, POLLIN, _deadline);
}

bool BoundedStream::is_writable() const {
    return Await(_socket, POLLOUT, std::chrono::steady_clock::now() + _limits.writeTimeout);
}

bool BoundedStream::Fill() {
    if (!Await(_socket, POLLIN, _deadline)) return false;
    for (;;) {
        const ssize_t got = ::recv(_socket, _buffer, sizeof _buffer, 0);
        if (got > 0) {
            _begin = 0;
            _end = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

// A line feed after an empty line ends the head, but only once a line has been counted, so a blank
// line before the request line does not. "GET / HTTP/1.1", "Host: a" and an empty line give counts
// of 1 and 2, then the end. Carriage returns are skipped, so bare line feeds work too.
bool BoundedStream::Count(const char* data, std::size_t size) {
    _requestBytes += size;
    if (_requestBytes > _limits.maxRequestBytes) return !(_exceeded = true);
    for (std::size_t i = 0; _inHead && i < size; ++i) {
        if (data[i] == '\n') {
            if (_lineLength == 0 && _headerLines > 0) {
                _inHead = false;
            } else if (++_headerLines > _limits.maxHeaderLines + 1) {
                return !(_exceeded = true);
            }
            _lineLength = 0;
        } else if (data[i] != '\r') {
            ++_lineLength;
        }
    }
    // Checked after the scan, so body bytes that arrived together with the end of the head are not
    // held against the head's limit.
    if (_inHead && _requestBytes > _limits.maxHeadBytes) return !(_exceeded = true);
    return true;
}

// May return fewer bytes than asked for, as it hands out only what is buffered. End of input,
// time-out and a passed bound all give -1.
ssize_t BoundedStream::read(char* data, size_t size) {
    if (_exceeded) return -1;
    if (_begin == _end && !Fill()) return -1;
    const std::size_t count = std::min(size, _end - _begin);
    std::memcpy(data, _buffer + _begin, count);
    _begin += count;
    if (!Count(data, count)) return -1;
    return static_cast<ssize_t>(count);
}

ssize_t BoundedStream::write(const char* data, size_t size) {
    if (!is_writable()) return -1;
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole process.
        const ssize_t sent = ::send(_socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        return sent;
    }
}

void BoundedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        Describe(address, ip, port);
}

void BoundedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        Describe(address, ip, port);
}

}  // namespace StandIns
