#include "testing_peers/sntp_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "peer_socket.h"

namespace Engine::Testing {

namespace {

constexpr std::size_t kPacketLength = 48;
// Seconds from 1900-01-01 to 1970-01-01.
constexpr std::uint64_t kNtpToUnixSeconds = 2'208'988'800ULL;

void PutUint32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

std::pair<std::uint32_t, std::uint32_t> SystemNtpTime() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
    auto fraction = static_cast<std::uint32_t>((static_cast<std::uint64_t>(nanos) << 32) / 1'000'000'000ULL);
    return {static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds.count()) + kNtpToUnixSeconds),
            fraction};
}

}  // namespace

class SntpResponder::Impl {
  public:
    Impl() {
        _fd = Detail::OpenLoopbackSocket(SOCK_DGRAM, _port);
        _thread = std::thread([this] { Loop(); });
    }
    ~Impl() {
        _wake.Signal();
        _thread.join();
        ::close(_fd);
    }

    std::uint16_t Port() const { return _port; }
    void SetDefault(SntpReply reply) {
        std::lock_guard lock(_mutex);
        _default = reply;
    }
    void Enqueue(SntpReply reply) {
        std::lock_guard lock(_mutex);
        _queued.push_back(reply);
    }
    void SetTransmitTime(std::uint32_t seconds, std::uint32_t fraction) {
        std::lock_guard lock(_mutex);
        _fixedTime = {seconds, fraction};
    }
    std::vector<std::vector<std::uint8_t>> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }

  private:
    void Loop() {
        while (Detail::WaitReadable(_fd, _wake.Fd())) {
            std::uint8_t datagram[512];
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            ssize_t got = ::recvfrom(_fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from),
                                     &fromLength);
            if (got < 0) continue;
            SntpReply kind;
            std::pair<std::uint32_t, std::uint32_t> time;
            {
                std::lock_guard lock(_mutex);
                _requests.emplace_back(datagram, datagram + got);
                kind = _default;
                if (!_queued.empty()) {
                    kind = _queued.front();
                    _queued.pop_front();
                }
                time = _fixedTime ? *_fixedTime : SystemNtpTime();
            }
            if (kind == SntpReply::NoReply) continue;

            std::uint8_t reply[kPacketLength] = {};
            std::uint8_t version = got > 0 ? static_cast<std::uint8_t>((datagram[0] >> 3) & 0x7) : 3;
            reply[0] = static_cast<std::uint8_t>((version << 3) | 4);  // no leap warning, server mode
            reply[1] = 2;                                              // stratum
            reply[2] = 6;                                              // poll
            reply[3] = 0xEC;                                           // precision
            std::memcpy(reply + 12, "LOCL", 4);
            if (got >= 48) std::memcpy(reply + 24, datagram + 40, 8);  // originate = client's transmit
            PutUint32(reply + 32, time.first);
            PutUint32(reply + 40, time.first);
            PutUint32(reply + 44, time.second);
            std::size_t length = kPacketLength;
            if (kind == SntpReply::Short) length = 40;
            if (kind == SntpReply::KissOfDeath) {
                reply[1] = 0;
                std::memcpy(reply + 12, "RATE", 4);
            }
            ::sendto(_fd, reply, length, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    std::uint16_t _port = 0;
    int _fd = -1;
    Detail::WakeSignal _wake;
    mutable std::mutex _mutex;
    SntpReply _default = SntpReply::Good;
    std::deque<SntpReply> _queued;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> _fixedTime;
    std::vector<std::vector<std::uint8_t>> _requests;
    std::thread _thread;
};

SntpResponder::SntpResponder() : _impl(std::make_unique<Impl>()) {}
SntpResponder::~SntpResponder() = default;
std::uint16_t SntpResponder::Port() const {
    return _impl->Port();
}
void SntpResponder::SetDefault(SntpReply reply) {
    _impl->SetDefault(reply);
}
void SntpResponder::Enqueue(SntpReply reply) {
    _impl->Enqueue(reply);
}
void SntpResponder::SetTransmitTime(std::uint32_t seconds, std::uint32_t fraction) {
    _impl->SetTransmitTime(seconds, fraction);
}
std::size_t SntpResponder::RequestCount() const {
    return _impl->Requests().size();
}
std::vector<std::vector<std::uint8_t>> SntpResponder::Requests() const {
    return _impl->Requests();
}

}  // namespace Engine::Testing
