// The replies as bytes (the time service's reader takes them in foundation's tests).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/net/sntp_reply.h"

namespace {

using namespace std::chrono;
using Engine::Net::MakeSntpReply;
using Engine::Net::NtpTimestamp;
using Engine::Net::SntpPacket;
using Engine::Net::SntpPacketLength;
using Engine::Net::ToNtpTimestamp;

// Reads four bytes in network order, highest first: 83 AA 7E 80 gives 2,208,988,800. The first
// three bytes are widened before the shift so that the high bits are not lost in a signed int.
std::uint32_t ReadUint32(const SntpPacket& packet, std::size_t at) {
    return std::uint32_t{packet[at]} << 24 | std::uint32_t{packet[at + 1]} << 16 |
           std::uint32_t{packet[at + 2]} << 8 | packet[at + 3];
}

// Apart from the first byte the request is zero. Length 0 gives an empty datagram, which has no
// first byte to set.
std::vector<std::uint8_t> Request(std::uint8_t firstByte, std::size_t length = SntpPacketLength) {
    std::vector<std::uint8_t> request(length);
    if (length > 0) request[0] = firstByte;
    return request;
}

TEST(SntpReply, TimestampsCountFrom1900AndWrapIn2036) {
    struct Case {
        sys_days day;
        milliseconds timeOfDay;
        std::uint32_t ntpSeconds;
        std::uint32_t ntpFraction;
    };
    // The fraction counts in units of 1/2^32 second, so 250 ms is 0x40000000. The seconds are kept
    // modulo 2^32: 2040 lies 2,208,988,800 s after 1970, which itself lies as far after 1900, and
    // the sum 4,417,977,600 less 4,294,967,296 leaves 123,010,304.
    const Case cases[] = {
        {sys_days{1970y / 1 / 1}, 0ms, 2'208'988'800u, 0},
        {sys_days{2024y / 1 / 1}, 250ms, 3'913'056'000u, 0x40000000u},
        {sys_days{2036y / 2 / 7}, 6h + 28min + 15s + 500ms, 0xFFFFFFFFu, 0x80000000u},
        {sys_days{2036y / 2 / 7}, 6h + 28min + 17s, 1u, 0},
        {sys_days{2040y / 1 / 1}, 0ms, 123'010'304u, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ntpSeconds);
        const NtpTimestamp stamp = ToNtpTimestamp(c.day + c.timeOfDay);
        EXPECT_EQ(stamp.Seconds, c.ntpSeconds);
        EXPECT_EQ(stamp.Fraction, c.ntpFraction);
    }
}

// The first byte packs leap (2 bits), version (3) and mode (3). 0xE3 is leap 3, version 4, mode 3
// (client); its reply 0x24 is leap 0, version 4, mode 4 (server).
TEST(SntpReply, AClientRequestGetsAServerReplyToIt) {
    const NtpTimestamp received{3'913'056'000u, 0x12345678u};
    const NtpTimestamp transmit{3'913'056'001u, 0x9ABCDEF0u};
    struct Case {
        std::uint8_t firstByte;
        std::size_t length;
        std::uint8_t expectedFirstByte;
    };
    // Leap warnings of the client are not ours; version 3 and 4 clients; room for extensions.
    const Case cases[] = {{0x1B, 48, 0x1C}, {0x23, 48, 0x24}, {0xE3, 48, 0x24}, {0x23, 68, 0x24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first byte " << int{c.firstByte} << ", " << c.length << " bytes");
        auto request = Request(c.firstByte, c.length);
        request[2] = 6;
        // Fills the client's transmit timestamp with A0 to A7. The reply must carry these bytes
        // back as its originate timestamp at 24 to 31, which is how a client matches a reply to
        // its request.
        for (std::uint8_t i = 0; i < 8; ++i) request[40 + i] = static_cast<std::uint8_t>(0xA0 + i);

        const auto reply = MakeSntpReply(request, received, transmit);
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)[0], c.expectedFirstByte) << "leap 0, the request's version, server mode";
        EXPECT_EQ((*reply)[1], 2) << "stratum";
        EXPECT_EQ((*reply)[2], 6) << "poll, the client's";
        EXPECT_EQ(std::string(reply->begin() + 12, reply->begin() + 16), "LOCL");
        EXPECT_EQ(ReadUint32(*reply, 16), received.Seconds) << "reference";
        EXPECT_TRUE(std::equal(reply->begin() + 24, reply->begin() + 32, request.begin() + 40))
            << "originate";
        // The receive time stands at 32 and the transmit time at 40. They differ in both seconds
        // and fraction, so swapped fields would show.
        EXPECT_EQ(ReadUint32(*reply, 32), received.Seconds);
        EXPECT_EQ(ReadUint32(*reply, 36), received.Fraction);
        EXPECT_EQ(ReadUint32(*reply, 40), transmit.Seconds);
        EXPECT_EQ(ReadUint32(*reply, 44), transmit.Fraction);
    }
}

TEST(SntpReply, AnythingButAWholeClientRequestGetsNoReply) {
    const NtpTimestamp now{3'913'056'000u, 0};
    // The first two have an unfit length. The others have the full 48 bytes and version 3, so the
    // mode in the low three bits is the sole reason to refuse them.
    const std::vector<std::uint8_t> datagrams[] = {
        Request(0x1B, 0),   // empty
        Request(0x1B, 47),  // one byte short
        Request(0x1C),      // a server reply: answering it could start a loop between servers
        Request(0x19),      // symmetric active
        Request(0x1D),      // broadcast
        Request(0x18),      // reserved mode 0
    };
    for (const auto& datagram : datagrams) {
        SCOPED_TRACE(testing::Message() << datagram.size() << " bytes");
        EXPECT_FALSE(MakeSntpReply(datagram, now, now));
    }
}

}  // namespace
