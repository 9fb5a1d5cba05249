#pragma once
// An SNTP server on 127.0.0.1 and an ephemeral UDP port with scripted replies, for tests. Each
// datagram it receives is recorded; a client request is answered with the next queued kind of
// reply, or with the default kind when none is queued (the stand-in time server's encoder makes
// the good reply the others are cut from).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine::Testing {

enum class SntpReply {
    Good,         // a 48-byte server reply, stratum 2, with the transmit time
    Short,        // the first 40 bytes of a good reply
    KissOfDeath,  // stratum 0 with the kiss code "RATE" in the reference id
    NoReply,      // nothing is sent back
};

class SntpResponder {
  public:
    SntpResponder();
    ~SntpResponder();
    SntpResponder(const SntpResponder&) = delete;
    SntpResponder& operator=(const SntpResponder&) = delete;

    std::uint16_t Port() const;

    void SetDefault(SntpReply reply);
    void Enqueue(SntpReply reply);
    // Seconds since 1900 and the fraction in units of 2^-32 s; without it, the system clock.
    void SetTransmitTime(std::uint32_t seconds, std::uint32_t fraction = 0);

    std::size_t RequestCount() const;
    std::vector<std::vector<std::uint8_t>> Requests() const;

    class Impl;

  private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Testing
