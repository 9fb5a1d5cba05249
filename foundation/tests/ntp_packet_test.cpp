/*
 * Pins down the bytes of the time request and the reading of the server's reply. Replies are built
 * by the engine's own SNTP server code from the app's real request, so the two sides are also
 * checked against each other. The tests cover the request layout, the conversion of NTP stamps to
 * UTC across the wrap of the seconds field in 2036, and the refusal of replies that carry no
 * usable time.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/sntp_reply.h"
#include "foundation/services/ntp/ntp_packet.h"

using namespace Services::Ntp;
using System::DateTime;
using System::DateTimeKind;

namespace {

// A server's reply to the app's request, its first byte and stratum changed as given.
std::vector<std::uint8_t> Reply(std::uint32_t seconds, std::uint32_t fraction, std::uint8_t first = 0x1C,
                                std::uint8_t stratum = 2) {
    const Engine::Net::NtpTimestamp stamp{seconds, fraction};
    auto reply = *Engine::Net::MakeSntpReply(MakeNtpRequest(), stamp, stamp);
    // The default 0x1C is 00 011 100 in bits: no leap warning, version 3, mode 4 for a server.
    // Overwriting just these two bytes lets a test spoil one property while the rest of the reply
    // stays good.
    reply[0] = first;
    reply[1] = stratum;
    return {reply.begin(), reply.end()};
}

TEST(NtpPacket, RequestIsAVersionThreeClientDatagram) {
    auto request = MakeNtpRequest();
    EXPECT_EQ(request.size(), 48u);
    // 0x1B is 00 011 011 in bits: leap indicator 0, version 3, mode 3 for a client.
    EXPECT_EQ(request[0], 0x1B);
    for (std::size_t i = 1; i < request.size(); ++i) EXPECT_EQ(request[i], 0) << i;
}

TEST(NtpPacket, TransmitTimeIsReadToTheMillisecond) {
    struct Case {
        std::uint32_t seconds, fraction;
        DateTime expected;
    };
    // NTP counts seconds from 1900, which is 2,208,988,800 before 1970, so 3,913,056,000 is
    // 1,704,067,200 in Unix time. The fraction counts parts of 2^32: 0x80000000 is 500 ms, and
    // 0xFFFFFFFF must be cut to 999 ms, as rounding would carry into the next second. The field
    // wraps at 06:28:16 on 7 February 2036, so a value of 16 means 06:28:32.
    const std::vector<Case> cases = {
        {3'913'056'000u, 0, DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)},
        {3'913'056'000u, 0x80000000u, DateTime(2024, 1, 1, 0, 0, 0, 500, DateTimeKind::Utc)},
        {3'913'056'000u, 0xFFFFFFFFu, DateTime(2024, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc)},
        // after the seconds field wraps in 2036
        {16u, 0, DateTime(2036, 2, 7, 6, 28, 32, 0, DateTimeKind::Utc)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        DateTime time = ReadTransmitTime(Reply(c.seconds, c.fraction));
        EXPECT_EQ(time.Ticks(), c.expected.Ticks()) << time.ToIsoString();
        // Equal ticks say nothing about the kind, so it is checked separately.
        EXPECT_EQ(time.Kind(), DateTimeKind::Utc);
    }
}

TEST(NtpPacket, TheTimeServersStampsReadAsTheInstantsTheyStamp) {
    using namespace std::chrono;
    struct Case {
        sys_days day;
        milliseconds timeOfDay;
        DateTime expected;
    };
    // Two cases lie on either side of the wrap: 06:28:15.5 falls in the last second before it, and
    // 06:28:17 is stamped as second 1 after it. The exact moment between them, 06:28:16, would
    // give a stamp of zero, which the reader refuses as no transmit time.
    const std::vector<Case> cases = {
        {sys_days{1970y / 1 / 1}, 0ms, DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)},
        {sys_days{2024y / 1 / 1}, 250ms, DateTime(2024, 1, 1, 0, 0, 0, 250, DateTimeKind::Utc)},
        {sys_days{2036y / 2 / 7}, 6h + 28min + 15s + 500ms,
         DateTime(2036, 2, 7, 6, 28, 15, 500, DateTimeKind::Utc)},
        {sys_days{2036y / 2 / 7}, 6h + 28min + 17s, DateTime(2036, 2, 7, 6, 28, 17, 0, DateTimeKind::Utc)},
        {sys_days{2040y / 1 / 1}, 0ms, DateTime(2040, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.ToIsoString());
        const auto stamp = Engine::Net::ToNtpTimestamp(c.day + c.timeOfDay);
        const auto reply = Engine::Net::MakeSntpReply(MakeNtpRequest(), stamp, stamp);
        ASSERT_TRUE(reply);
        EXPECT_EQ(ReadTransmitTime(*reply), c.expected);
    }
}

TEST(NtpPacket, RepliesThatCannotBeTrustedAreRefused) {
    auto kiss = Reply(3'913'056'000u, 0, 0x1C, 0);
    // With stratum 0 the four bytes from offset 12 hold a short text code instead of a reference,
    // and the error message is expected to quote it.
    std::memcpy(kiss.data() + 12, "DENY", 4);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> reply;
        const char* fragment;
    };
    // Each reply is wrong in one way, so the fragment shows which check refused it. 0x1B carries
    // mode 3 where a server sends 4, and 0xDC is 11 011 100 in bits, a leap indicator of 3 with
    // version and mode still good.
    const std::vector<Case> cases = {
        {"short", std::vector<std::uint8_t>(47, 0x1C), "too short: 47 of 48 bytes"},
        {"kiss-of-death", kiss, "kiss-of-death reply (DENY)"},
        {"client mode", Reply(3'913'056'000u, 0, 0x1B), "not from a server (mode 3)"},
        {"unsynchronised stratum", Reply(3'913'056'000u, 0, 0x1C, 16), "not synchronised (stratum 16)"},
        {"alarm leap indicator", Reply(3'913'056'000u, 0, 0xDC), "not synchronised"},
        {"no transmit time", Reply(0, 0), "no transmit time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand because the message matters as well as the type. An exception of another
        // type is not caught here and fails the test.
        try {
            ReadTransmitTime(c.reply);
            ADD_FAILURE() << "accepted";
        } catch (const NtpReplyException& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
