#pragma once
// The server side of SNTP: NTP timestamps and the reply to a client's request. One encoder for
// the stand-in time server and the test peers.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace Engine::Net {

inline constexpr std::size_t SntpPacketLength = 48;
using SntpPacket = std::array<std::uint8_t, SntpPacketLength>;

// Seconds since 1900-01-01 UTC (wrapping each era of 2^32 s, the next in February 2036) and the
// fraction in units of 2^-32 s.
struct NtpTimestamp {
    std::uint32_t Seconds = 0;
    std::uint32_t Fraction = 0;
};

NtpTimestamp ToNtpTimestamp(std::chrono::system_clock::time_point time);

// The server reply (mode 4, stratum 2, the request's version, originate = the request's transmit
// time) to a client request of at least 48 bytes in mode 3; none for any other datagram.
std::optional<SntpPacket> MakeSntpReply(std::span<const std::uint8_t> request, NtpTimestamp received,
                                        NtpTimestamp transmit);

}  // namespace Engine::Net
