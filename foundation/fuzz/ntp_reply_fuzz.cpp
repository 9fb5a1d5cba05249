// Reads a datagram as the time service reads a server's reply: it may only be refused with
// NtpReplyException, and a reply taken is a universal time within the two eras the reader maps
// (1968 to 2104), to the millisecond.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/datetime.h"
#include "foundation/services/ntp/ntp_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    System::DateTime time;
    try {
        time = Services::Ntp::ReadTransmitTime(std::span<const std::uint8_t>(data, size));
    } catch (const Services::Ntp::NtpReplyException&) {
        return 0;
    }
    if (time.Kind() != System::DateTimeKind::Utc) std::abort();
    if (time.Year() < 1968 || time.Year() > 2104) std::abort();
    if (time.Ticks() % System::TimeSpan::TicksPerMillisecond != 0) std::abort();
    return 0;
}
