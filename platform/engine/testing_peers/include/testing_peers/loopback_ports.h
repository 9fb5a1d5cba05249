#pragma once
// Loopback ports that nobody serves, for tests of refused connections.
#include <cstdint>
#include <string>

namespace Engine::Testing {

// A UDP port on 127.0.0.1 that was free a moment ago (datagrams to it are refused).
std::uint16_t UnusedUdpPort();

// A TCP port on 127.0.0.1 held bound but not listening while this lives: connections are refused.
class RefusingTcpPort {
  public:
    RefusingTcpPort();
    ~RefusingTcpPort();
    RefusingTcpPort(const RefusingTcpPort&) = delete;
    RefusingTcpPort& operator=(const RefusingTcpPort&) = delete;

    std::uint16_t Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

  private:
    int _fd;
    std::uint16_t _port = 0;
};

}  // namespace Engine::Testing
