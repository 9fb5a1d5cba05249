#pragma once
// The time server the app's NTP client asks, on UDP 127.0.0.1 only: every client request is
// answered from the system clock; anything else is dropped. Packets are not logged.
#include <memory>

namespace StandIns {

class SntpServer {
  public:
    // Binds 127.0.0.1:`port` (0: a free port) and answers on a thread of its own from then on.
    // Throws System::Exception when the port cannot be used.
    explicit SntpServer(int port);
    // Stops the thread within one short receive wait.
    ~SntpServer();
    SntpServer(const SntpServer&) = delete;
    SntpServer& operator=(const SntpServer&) = delete;

    int Port() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace StandIns
