/*
 * Supplies loopback ports with no server behind them: a UDP port that is bound and released again,
 * and a TCP port kept bound without listening.
 */
#include "testing_peers/loopback_ports.h"

#include <sys/socket.h>
#include <unistd.h>

#include "peer_socket.h"

namespace Engine::Testing {

std::uint16_t UnusedUdpPort() {
    std::uint16_t port = 0;
    ::close(Detail::OpenLoopbackSocket(SOCK_DGRAM, port));
    return port;
}

RefusingTcpPort::RefusingTcpPort() : _fd(Detail::OpenLoopbackSocket(SOCK_STREAM, _port, /*listen=*/false)) {}

RefusingTcpPort::~RefusingTcpPort() {
    ::close(_fd);
}

}  // namespace Engine::Testing
