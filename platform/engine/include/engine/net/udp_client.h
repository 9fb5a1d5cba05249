#pragma once
// A connected datagram socket for request-reply protocols (SNTP). Name resolution (through the
// resolver set for tests, if any) and the wait for a reply run on worker threads; their outcomes
// are posted to the main thread, where the tasks complete. Main thread only.
//
// Closing or destroying the client cancels what is pending; a worker still waiting lets go of the
// socket on its own, and the socket closes once nobody uses it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/exceptions.h"

namespace Engine::Net {

// A name that does not resolve, a socket call that fails, a peer that refuses.
class SocketException : public System::Exception {
  public:
    using System::Exception::Exception;
};

class UdpClient {
  public:
    UdpClient();
    ~UdpClient();
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    static constexpr std::chrono::milliseconds DefaultConnectTimeout{10'000};

    // Resolves the host and connects to the first address that takes a socket. Fails with
    // SocketException, or System::TimeoutException when the name lookup takes longer than
    // `timeout` of real time (DefaultConnectTimeout without one); once only.
    Async::Task<> Connect(std::string host, std::uint16_t port, std::chrono::milliseconds timeout,
                          Async::CancellationToken token = {});
    Async::Task<> Connect(std::string host, std::uint16_t port, Async::CancellationToken token = {});
    bool IsConnected() const;

    // Sends one datagram at once (datagram sockets do not wait for the peer).
    void Send(std::span<const std::uint8_t> datagram);

    // One datagram, or System::TimeoutException when none arrives within `timeout` of real time
    // (a bound always applies: zero or less waits not at all). One receive at a time.
    Async::Task<std::vector<std::uint8_t>> Receive(std::chrono::milliseconds timeout,
                                                   Async::CancellationToken token = {});

    void Close();

    class Impl;

  private:
    std::shared_ptr<Impl> _impl;
};

}  // namespace Engine::Net
