/*
 * Answers NTP requests on a loopback UDP port from a thread of its own. The constructor binds the
 * socket before it starts the thread, so a port that cannot be had throws there. The thread waits
 * in short polls and looks at the stop flag between them; the destructor sets the flag, joins the
 * thread and only then lets the socket close.
 */
#include "stand_ins/sntp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/exceptions.h"
#include "engine/net/sntp_reply.h"

namespace StandIns {
namespace {

using Engine::Net::MakeSntpReply;
using Engine::Net::NtpTimestamp;
using Engine::Net::ToNtpTimestamp;

// How long a receive waits before the thread looks whether it should stop.
constexpr int kPollMilliseconds = 50;
// Room for a request with extension fields or a MAC; anything longer is cut, which does no harm.
constexpr std::size_t kMaxDatagram = 512;

[[noreturn]] void Fail(const std::string& what, int port) {
    throw System::Exception("cannot serve NTP on UDP 127.0.0.1:" + std::to_string(port) + ": " + what + ": " +
                            std::strerror(errno));
}

// Port 0 lets the system choose a free one; the number actually bound is written back through the
// reference.
int OpenSocket(int& port) {
    if (port < 0 || port > 65535)
        throw System::ArgumentOutOfRangeException("NTP port " + std::to_string(port) + " is not 0-65535");
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) Fail("socket", port);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // close may change errno, and Fail reports the error from there.
        const int error = errno;
        ::close(fd);
        errno = error;
        Fail("bind", port);
    }
    port = ntohs(address.sin_port);
    return fd;
}

NtpTimestamp SystemNow() {
    return ToNtpTimestamp(std::chrono::system_clock::now());
}

}  // namespace

struct SntpServer::Impl {
    // The port is declared before the descriptor and so is set first; OpenSocket reads it and may
    // replace it.
    explicit Impl(int requestedPort) : port(requestedPort), fd(OpenSocket(port)) {}
    ~Impl() { ::close(fd); }

    void Serve() {
        while (!stopping) {
            pollfd wait{fd, POLLIN, 0};
            // A timeout or an interrupted wait goes back to the flag, so stopping takes about 50
            // ms at most when idle.
            if (::poll(&wait, 1, kPollMilliseconds) <= 0) continue;
            std::uint8_t datagram[kMaxDatagram];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            // A datagram that poll announced can still be dropped, for example for a bad checksum.
            // A blocking receive would then hang and miss the stop flag.
            const ssize_t got = ::recvfrom(fd, datagram, sizeof datagram, MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (got < 0) continue;
            // Taken right after the receive, before any work on the reply; the clock is read again
            // for the second time passed below.
            const NtpTimestamp received = SystemNow();
            const auto reply =
                MakeSntpReply({datagram, static_cast<std::size_t>(got)}, received, SystemNow());
            if (!reply) continue;
            // A lost reply is the client's to retry.
            ::sendto(fd, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    int port;
    int fd;
    std::atomic<bool> stopping = false;
    std::thread thread;
};

SntpServer::SntpServer(int port) : _impl(std::make_unique<Impl>(port)) {
    // The thread holds a plain pointer to the heap object, which stays in place until the
    // destructor has joined.
    _impl->thread = std::thread([impl = _impl.get()] { impl->Serve(); });
}

SntpServer::~SntpServer() {
    _impl->stopping = true;
    // Must come before the Impl is destroyed: the thread still uses the descriptor, and destroying
    // a joinable std::thread ends the process.
    _impl->thread.join();
}

int SntpServer::Port() const {
    // The bound port, never 0; it does not change once the thread runs, so no lock is needed.
    return _impl->port;
}

}  // namespace StandIns
