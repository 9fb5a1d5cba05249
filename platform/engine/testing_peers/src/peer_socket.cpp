/*
 * Wraps the raw socket calls the peers share: opening a bound socket, sending a whole buffer, and
 * waiting on a descriptor together with a wake descriptor. Failures to open throw with the errno
 * text, while sending and waiting return false so that a peer's thread can end.
 */
#include "peer_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine::Testing::Detail {

namespace {
[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}
}  // namespace

int OpenLoopbackSocket(int type, std::uint16_t& port, bool listen) {
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) Fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname below reads the choice back.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        Fail("bind");
    }
    if (type == SOCK_STREAM && listen && ::listen(fd, 64) != 0) {
        ::close(fd);
        Fail("listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool WaitReadable(int fd, int wake) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    while (true) {
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // The wake is tested first, so a stop wins over pending data. Nothing here reads the
        // eventfd, so one signal stays visible to all waiters.
        if (ready < 0 || (fds[1].revents & POLLIN)) return false;
        // Hang-ups and errors count as readable too, which lets the caller's next read report
        // them.
        if (fds[0].revents) return true;
    }
}

WakeSignal::WakeSignal() : _fd(::eventfd(0, EFD_CLOEXEC)) {
    if (_fd < 0) Fail("eventfd");
}

WakeSignal::~WakeSignal() {
    ::close(_fd);
}

void WakeSignal::Signal() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(_fd, &one, sizeof one);
}

}  // namespace Engine::Testing::Detail
