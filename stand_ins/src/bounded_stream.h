#pragma once
// One connection of the stand-in server as cpp-httplib reads it, with the bounds the library does
// not set: each request must arrive within a time limit counted from its start (not per read, so
// a client that trickles bytes is cut off too), its head (request line and headers) within a
// size and a line count, and the whole request within a byte budget, whatever its framing.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace StandIns {

struct ConnectionLimits {
    std::chrono::milliseconds requestTimeout;
    std::chrono::milliseconds writeTimeout;
    std::size_t maxHeadBytes;
    // Header lines, the request line not counted.
    std::size_t maxHeaderLines;
    // Every byte of one request, head and body with its framing.
    std::size_t maxRequestBytes;
};

class BoundedStream final : public httplib::Stream {
  public:
    BoundedStream(int socket, const ConnectionLimits& limits);

    // The next request starts: its bounds count afresh from here.
    void BeginRequest();
    // A read hit a bound; the connection is not to be used again.
    bool Exceeded() const { return _exceeded; }
    // Whether a byte arrives within `timeout` (or is buffered already); false at the end of input.
    bool WaitForInput(std::chrono::milliseconds timeout);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* data, size_t size) override;
    ssize_t write(const char* data, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _socket; }

  private:
    bool Fill();
    // Counts the bytes handed out; false (and Exceeded) once they go past a bound.
    bool Count(const char* data, std::size_t size);

    int _socket;
    ConnectionLimits _limits;
    std::chrono::steady_clock::time_point _deadline;
    char _buffer[4096];
    std::size_t _begin = 0;
    std::size_t _end = 0;
    bool _exceeded = false;
    std::size_t _requestBytes = 0;
    bool _inHead = true;
    std::size_t _headerLines = 0;
    std::size_t _lineLength = 0;
};

}  // namespace StandIns
