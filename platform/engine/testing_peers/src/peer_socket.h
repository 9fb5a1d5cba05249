#pragma once
// Socket plumbing shared by the loopback peers.
#include <cstdint>
#include <string_view>

namespace Engine::Testing::Detail {

// A socket bound to 127.0.0.1 on an ephemeral port (listening, for TCP, unless told not to);
// throws on failure.
int OpenLoopbackSocket(int type, std::uint16_t& port, bool listen = true);

// Sends everything (without SIGPIPE); false once the peer is gone.
bool SendAll(int fd, std::string_view data);

// Waits until `fd` is readable or `wake` is signalled; true when `fd` is readable.
bool WaitReadable(int fd, int wake);

// An eventfd that wakes the peers' waits when they stop.
class WakeSignal {
  public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;
    int Fd() const { return _fd; }
    void Signal();

  private:
    int _fd;
};

}  // namespace Engine::Testing::Detail
