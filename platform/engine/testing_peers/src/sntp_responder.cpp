/*
 * Answers SNTP requests on a loopback UDP port from one background thread. For each datagram the
 * thread stores a copy, chooses the reply kind and the time, and has MakeSntpReply build a good
 * reply, which it then shortens or alters for the scripted failures. The script, the fixed time
 * and the record are shared with the test's thread under one mutex.
 */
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

#include "engine/net/sntp_reply.h"
#include "peer_socket.h"

namespace Engine::Testing {

namespace {

Net::NtpTimestamp SystemNtpTime() {
    return Net::ToNtpTimestamp(std::chrono::system_clock::now());
}

}  // namespace

class SntpResponder::Impl {
  public:
    Impl() {
        // The socket must be open and the port known before the thread starts, because the loop
        // uses the descriptor at once.
        _fd = Detail::OpenLoopbackSocket(SOCK_DGRAM, _port);
        _thread = std::thread([this] { Loop(); });
    }
    ~Impl() {
        // The thread is woken and joined before the socket is closed, so the loop never polls a
        // closed descriptor.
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
        _fixedTime = Net::NtpTimestamp{seconds, fraction};
    }
    std::vector<std::vector<std::uint8_t>> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }

  private:
    void Loop() {
        while (Detail::WaitReadable(_fd, _wake.Fd())) {
            // A longer datagram is cut to 512 bytes, both in the record and for the encoder.
            std::uint8_t datagram[512];
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            ssize_t got = ::recvfrom(_fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from),
                                     &fromLength);
            if (got < 0) continue;
            SntpReply kind;
            Net::NtpTimestamp time;
            {
                std::lock_guard lock(_mutex);
                _requests.emplace_back(datagram, datagram + got);
                // A queued kind is used up by each datagram received, even one that ends up with
                // no answer.
                kind = _default;
                if (!_queued.empty()) {
                    kind = _queued.front();
                    _queued.pop_front();
                }
                // Without a fixed time the clock is read afresh for each request; a fixed time
                // stays the same from one request to the next.
                time = _fixedTime ? *_fixedTime : SystemNtpTime();
            }
            if (kind == SntpReply::NoReply) continue;

            auto reply = Net::MakeSntpReply({datagram, static_cast<std::size_t>(got)}, time, time);
            // A datagram the encoder makes no reply for is left unanswered, though it has already
            // been recorded.
            if (!reply) continue;
            std::size_t length = reply->size();
            if (kind == SntpReply::Short) length = 40;
            if (kind == SntpReply::KissOfDeath) {
                (*reply)[1] = 0;
                // Byte 1 of the packet is the stratum and bytes 12 to 15 are the reference id, so
                // exactly four characters are copied, without the terminating zero.
                std::memcpy(reply->data() + 12, "RATE", 4);
            }
            ::sendto(_fd, reply->data(), length, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    std::uint16_t _port = 0;
    int _fd = -1;
    Detail::WakeSignal _wake;
    mutable std::mutex _mutex;
    SntpReply _default = SntpReply::Good;
    std::deque<SntpReply> _queued;
    std::optional<Net::NtpTimestamp> _fixedTime;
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
