/*
 * Builds an NTP request and turns a server's reply into a UTC DateTime. ReadTransmitTime checks
 * length, mode, stratum and leap before it reads the time, and throws NtpReplyException for a
 * reply it cannot use.
 */
#include "foundation/services/ntp/ntp_packet.h"

#include <string>

namespace Services::Ntp {

namespace {

// Joins four bytes in network order, highest first: 00 00 01 02 gives 258. The caller must ensure
// that at + 3 is in range.
std::uint32_t ReadUint32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// The four-letter code a kiss-of-death reply carries in its reference id.
std::string KissCode(std::span<const std::uint8_t> reply) {
    std::string code;
    for (std::size_t i = 12; i < 16; ++i) {
        char c = static_cast<char>(reply[i]);
        // Bytes that are not printable ASCII become '?', so the code can go into a message.
        code += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return code;
}

}  // namespace

std::array<std::uint8_t, NtpDataLength> MakeNtpRequest() {
    std::array<std::uint8_t, NtpDataLength> request{};
    // Leap 0, version 3, mode 3 (client); the remaining bytes stay zero.
    request[0] = 0x1B;
    return request;
}

System::DateTime ReadTransmitTime(std::span<const std::uint8_t> reply) {
    // Comes first because the reads below reach as far as byte 47.
    if (reply.size() < NtpDataLength)
        throw NtpReplyException("The NTP reply is too short: " + std::to_string(reply.size()) + " of " +
                                std::to_string(NtpDataLength) + " bytes");
    int leap = reply[0] >> 6;
    int mode = reply[0] & 0x7;
    int stratum = reply[1];
    if (mode != 4 && mode != 5)
        throw NtpReplyException("The NTP reply is not from a server (mode " + std::to_string(mode) + ")");
    if (stratum == 0)
        throw NtpReplyException("The NTP server sent a kiss-of-death reply (" + KissCode(reply) + ")");
    if (stratum > 15 || leap == 3)
        throw NtpReplyException("The NTP server is not synchronised (stratum " + std::to_string(stratum) +
                                ")");

    std::uint64_t seconds = ReadUint32(reply, 40);
    std::uint64_t fraction = ReadUint32(reply, 44);
    if (seconds == 0 && fraction == 0) throw NtpReplyException("The NTP reply carries no transmit time");
    // The seconds field wraps in February 2036; a value with the top bit clear belongs to the next
    // era, which keeps every time from 1968 to 2104 right.
    if (seconds < 0x80000000ULL) seconds += 0x100000000ULL;
    // fraction counts 1/2^32 of a second, so 0x80000000 becomes 2147483648 * 1000 / 4294967296 =
    // 500 ms. The product fits in 64 bits, and what is left below a millisecond is cut off.
    std::uint64_t milliseconds = seconds * 1000 + (fraction * 1000) / 0x100000000ULL;

    static const System::DateTime kEpoch(1900, 1, 1, 0, 0, 0, 0, System::DateTimeKind::Utc);
    return kEpoch.Add(
        System::TimeSpan(static_cast<std::int64_t>(milliseconds) * System::TimeSpan::TicksPerMillisecond));
}

}  // namespace Services::Ntp
