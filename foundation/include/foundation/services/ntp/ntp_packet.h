#pragma once
// The SNTP datagrams: the client request, and what is read of a server's reply.
#include <array>
#include <cstdint>
#include <span>

#include "engine/datetime.h"
#include "engine/exceptions.h"

namespace Services::Ntp {

inline constexpr std::size_t NtpDataLength = 48;

// A reply that cannot serve as the time: too short, not from a server, kiss-of-death, unsynchronised.
class NtpReplyException : public System::Exception {
  public:
    using System::Exception::Exception;
};

// Leap indicator 0, version 3, mode 3 (client); the rest zero.
std::array<std::uint8_t, NtpDataLength> MakeNtpRequest();

// The reply's transmit time (bytes 40-47) as a universal date-time, to the millisecond. Throws
// NtpReplyException for a reply that cannot be trusted.
System::DateTime ReadTransmitTime(std::span<const std::uint8_t> reply);

}  // namespace Services::Ntp
