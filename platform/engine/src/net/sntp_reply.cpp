/*
 * Builds the reply an SNTP server gives to a client request, and converts system time to NTP form.
 * MakeSntpReply works just on the bytes and times it is given, without a clock or a socket.
 */
#include "engine/net/sntp_reply.h"

#include <algorithm>

namespace Engine::Net {
namespace {

// Seconds from 1900-01-01 to 1970-01-01.
constexpr std::int64_t kNtpToUnixSeconds = 2'208'988'800;
constexpr std::uint8_t kClientMode = 3;
constexpr std::uint8_t kServerMode = 4;
constexpr std::uint8_t kStratum = 2;
constexpr std::uint8_t kPrecision = 0xEC;  // 2^-20 s

// Writes both halves most significant byte first, as the network expects: seconds 0x01020304
// become the bytes 01 02 03 04.
void Put(std::uint8_t* at, NtpTimestamp time) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(time.Seconds >> (24 - 8 * i));
        at[4 + i] = static_cast<std::uint8_t>(time.Fraction >> (24 - 8 * i));
    }
}

}  // namespace

NtpTimestamp ToNtpTimestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    // Rounding down keeps the remainder non-negative before 1970: -0.5 s becomes second -1 plus
    // 500,000,000 ns.
    const auto seconds = floor<std::chrono::seconds>(sinceEpoch);
    // Below 2^30, so the shift by 32 fits in 64 bits. Half a second becomes a fraction of 2^31.
    const auto nanos = static_cast<std::uint64_t>(duration_cast<nanoseconds>(sinceEpoch - seconds).count());
    // Plain truncation to 32 bits is the era wrap.
    return {static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds.count() + kNtpToUnixSeconds)),
            static_cast<std::uint32_t>((nanos << 32) / 1'000'000'000)};
}

std::optional<SntpPacket> MakeSntpReply(std::span<const std::uint8_t> request, NtpTimestamp received,
                                        NtpTimestamp transmit) {
    // The length is tested first, so the first byte is not read from an empty request.
    if (request.size() < SntpPacketLength || (request[0] & 0x7) != kClientMode) return std::nullopt;
    // The client's version is echoed: a first byte of 0x23 holds version 4 and mode 3, and is
    // answered with 0x24.
    const auto version = static_cast<std::uint8_t>((request[0] >> 3) & 0x7);
    SntpPacket reply{};
    reply[0] = static_cast<std::uint8_t>(version << 3 | kServerMode);  // leap 0
    reply[1] = kStratum;
    reply[2] = request[2];  // the client's poll interval
    reply[3] = kPrecision;
    std::copy_n("LOCL", 4, reply.begin() + 12);
    Put(reply.data() + 16, {received.Seconds, 0});             // reference: the clock is always set
    // The client's own transmit time returns as the originate time, by which it matches the reply
    // to its request.
    std::copy_n(request.begin() + 40, 8, reply.begin() + 24);  // originate
    Put(reply.data() + 32, received);
    Put(reply.data() + 40, transmit);
    return reply;
}

}  // namespace Engine::Net
