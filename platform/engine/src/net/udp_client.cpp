/*
 * Gives a connected UDP socket an async face: blocking waits run on detached worker threads, while
 * the client's state changes on the main thread. A connect or receive creates a Pending with its
 * own wake-up eventfd, and Impl::Start parks it in a slot, runs the work and posts the outcome
 * back. The outcome counts only if the slot still holds that same operation, so cancelling or
 * closing just empties the slot, wakes the worker and cancels the task. Connect must succeed
 * before Send or Receive, and closing is final.
 */
#include "engine/net/udp_client.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "async/completion_source.h"
#include "async/main_thread.h"
#include "engine/net/name_resolution.h"

namespace Engine::Net {

namespace {

// Larger than the biggest payload an ordinary UDP datagram can carry over IPv4 (65,507 bytes), so
// recv does not truncate one.
constexpr std::size_t kMaxDatagram = 65'536;

std::string ErrorText(int error) {
    return std::strerror(error);
}

void RequireMainThread() {
    if (!Async::MainThread::IsMainThread())
        throw System::InvalidOperationException("A UDP client is used on the main thread only.");
}

// A descriptor closed when its last user, the client or a worker, lets go.
struct Descriptor {
    explicit Descriptor(int fd_) : fd(fd_) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// A non-empty `error` means failure even if addresses are present. `timedOut` is set by
// ResolveWithin alone, when it stopped waiting.
struct Resolution {
    std::vector<Address> addresses;
    std::string error;
    bool timedOut = false;
};

// Looks `host` up: `numericOnly` for addresses given as text, which never reach a resolver.
Resolution GetAddresses(const std::string& host, std::uint16_t port, bool numericOnly) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once per type; this keeps one
    // entry for each.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
    addrinfo* found = nullptr;
    Resolution resolution;
    int code = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (code != 0) {
        // EAI_SYSTEM only says that the reason is in errno; the other codes have their own texts.
        resolution.error = code == EAI_SYSTEM ? ErrorText(errno) : ::gai_strerror(code);
        return resolution;
    }
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        Address address;
        // Copied because the list is freed below; sockaddr_storage is large enough for either
        // address family.
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        resolution.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return resolution;
}

// Without a test resolver the machine's resolver answers. With one, a host that is already a
// numeric address is still parsed directly, and just real names are handed to it.
Resolution Resolve(const std::string& host, std::uint16_t port, const NameResolver& testResolver) {
    if (!testResolver) return GetAddresses(host, port, /*numericOnly=*/false);
    Resolution numeric = GetAddresses(host, port, /*numericOnly=*/true);
    if (numeric.error.empty()) return numeric;
    NameLookup lookup = testResolver(host);
    Resolution resolution;
    resolution.error = lookup.error;
    // The answers must be numeric addresses. A text that does not parse adds nothing and its error
    // is dropped, so one bad entry does not spoil the others.
    for (const auto& text : lookup.addresses) {
        Resolution one = GetAddresses(text, port, /*numericOnly=*/true);
        resolution.addresses.insert(resolution.addresses.end(), one.addresses.begin(), one.addresses.end());
    }
    // An empty answer without an error becomes "name not known", so that the caller sees a failed
    // lookup and not an empty success.
    if (resolution.error.empty() && resolution.addresses.empty())
        resolution.error = ::gai_strerror(EAI_NONAME);
    return resolution;
}

enum class Wait { Ready, TimedOut, Woken, Failed };

// Until `fd` is readable, `wake` is signalled or `timeout` of real time has passed.
Wait WaitReadable(int fd, int wake, std::chrono::steady_clock::time_point deadline) {
    while (true) {
        // Recomputed on each pass, so interrupted polls do not stretch the total wait. The cast
        // cuts fractions: with 0.4 ms left, poll gets 0 and only checks. A deadline already past
        // is raised to 0 because a negative timeout would make poll wait forever.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        int ready = ::poll(fds, 2, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Wait::Failed;
        // Checked before `fd`, so a cancelled operation stops even when data is ready too. Nobody
        // reads the eventfd, so a signal sent before the poll began is still seen.
        if (fds[1].revents) return Wait::Woken;
        if (ready == 0) return Wait::TimedOut;
        return Wait::Ready;
    }
}

// What a receive worker brings back: `bytes` is filled for Datagram, `error` holds an errno value
// for Failed.
struct Arrival {
    enum class Kind { Datagram, TimedOut, Woken, Failed } kind;
    std::vector<std::uint8_t> bytes;
    int error = 0;
};

// Waits for one datagram within `timeout`. The deadline is fixed once, so going round again after
// a false alarm does not grant more time.
Arrival AwaitDatagram(int fd, int wake, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        switch (WaitReadable(fd, wake, deadline)) {
            case Wait::Failed:
                return {Arrival::Kind::Failed, {}, errno};
            case Wait::Woken:
                return {Arrival::Kind::Woken, {}, 0};
            case Wait::TimedOut:
                return {Arrival::Kind::TimedOut, {}, 0};
            case Wait::Ready:
                break;
        }
        std::vector<std::uint8_t> bytes(kMaxDatagram);
        ssize_t got = ::recv(fd, bytes.data(), bytes.size(), 0);
        // Zero is a valid result here: UDP allows empty datagrams, and the caller then gets an
        // empty vector.
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return {Arrival::Kind::Datagram, std::move(bytes), 0};
        }
        // poll may report a datagram that recv then does not find, for example after a bad
        // checksum. The socket is non-blocking, so this shows as EAGAIN and the wait resumes;
        // other errors end it.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return {Arrival::Kind::Failed, {}, errno};
    }
}

// A lookup on a thread of its own, so that its waiter can give up on a resolver that does not
// answer; the lookup then ends unobserved whenever the resolver lets it go.
std::optional<Resolution> ResolveWithin(std::string host, std::uint16_t port, NameResolver testResolver,
                                        std::chrono::milliseconds timeout, int wake) {
    // Shared by the waiter and the lookup thread, so whichever finishes last frees it. A late
    // resolver can thus still store its result and signal `done` after the waiter has left.
    struct Lookup {
        std::mutex mutex;
        Resolution resolution;
        std::shared_ptr<Descriptor> done;
    };
    int doneFd = ::eventfd(0, EFD_CLOEXEC);
    if (doneFd < 0) return Resolution{{}, "Cannot make a wake-up descriptor: " + ErrorText(errno)};
    auto lookup = std::make_shared<Lookup>();
    lookup->done = std::make_shared<Descriptor>(doneFd);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::thread([lookup, host, port, testResolver = std::move(testResolver)] {
        Resolution resolution = Resolve(host, port, testResolver);
        std::lock_guard lock(lookup->mutex);
        lookup->resolution = std::move(resolution);
        // Signalled after the result is stored and with the mutex held, so a waiter that wakes at
        // once blocks on the lock until the result can be read.
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(lookup->done->fd, &one, sizeof one);
    }).detach();
    switch (WaitReadable(lookup->done->fd, wake, deadline)) {
        case Wait::Woken:
            // An empty optional tells Impl::Start that the operation has already ended and that
            // nothing is to be posted.
            return std::nullopt;
        case Wait::TimedOut: {
            Resolution late;
            late.timedOut = true;
            return late;
        }
        case Wait::Failed:
            return Resolution{{}, "Waiting for the name lookup failed: " + ErrorText(errno)};
        case Wait::Ready:
            break;
    }
    std::lock_guard lock(lookup->mutex);
    return std::move(lookup->resolution);
}

// One running operation: the source behind the caller's task, its cancellation hook and the
// worker's wake-up. A slot in Impl owns it and workers see it through a weak pointer, so emptying
// the slot ends it.
template <class T>
struct Pending {
    Async::CompletionSource<T> source;
    Async::CancellationTokenRegistration registration;
    std::shared_ptr<Descriptor> wake;  // tells a waiting worker to stop

    void Wake() const {
        if (!wake) return;
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake->fd, &one, sizeof one);
    }
};

}  // namespace

class UdpClient::Impl : public std::enable_shared_from_this<UdpClient::Impl> {
  public:
    // Names a member of Impl, so that the same start and cancel code serves both `connecting` and
    // `receiving`.
    template <class T>
    using Slot = std::shared_ptr<Pending<T>> Impl::*;

    // Null before a successful connect and after Close. A receive worker holds its own reference,
    // which keeps the descriptor number from being closed and reused under its poll.
    std::shared_ptr<Descriptor> socket;
    std::shared_ptr<Pending<void>> connecting;
    std::shared_ptr<Pending<std::vector<std::uint8_t>>> receiving;
    std::string host;
    bool closed = false;

    // Puts `op` in its slot, runs `work` on a worker thread and hands what it returns to `settle`
    // on the main thread, unless the operation ended meanwhile (cancelled, closed, client gone).
    // `work` returns an empty optional when it was woken because the operation ended.
    template <class T, class Work, class Settle>
    Async::Task<T> Start(Slot<T> slot, std::shared_ptr<Pending<T>> op, Async::CancellationToken token,
                         Work work, Settle settle) {
        this->*slot = op;
        // Weak pointers, so a slow worker keeps neither the client nor the operation alive.
        std::weak_ptr<Impl> impl = shared_from_this();
        std::weak_ptr<Pending<T>> weakOp = op;
        std::thread([impl, weakOp, slot, work = std::move(work), settle = std::move(settle)] {
            auto outcome = work();
            if (!outcome) return;
            Async::MainThread::Post([impl, weakOp, slot, settle, outcome = std::move(*outcome)]() mutable {
                // Example: a receive is cancelled and a second one started before the first
                // outcome is handled. The slot now holds the second operation, so the first
                // outcome is dropped and cannot complete the wrong task.
                if (auto client = impl.lock(); client && Current(*client, slot, weakOp)) {
                    // The slot is emptied before the task completes, so a continuation may start
                    // the next receive at once. The local pointer keeps the operation alive
                    // through `settle`.
                    auto pending = std::move((*client).*slot);
                    pending->registration.Dispose();
                    settle(*client, *pending, std::move(outcome));
                }
            });
        }).detach();
        auto task = op->source.Task();
        op->registration = token.Register([impl, weakOp, slot] {
            if (auto client = impl.lock(); client && Current(*client, slot, weakOp)) client->Cancel(slot);
        });
        return task;
    }

    template <class T>
    static bool Current(const Impl& client, Slot<T> slot, const std::weak_ptr<Pending<T>>& op) {
        auto pending = op.lock();
        return pending && client.*slot == pending;
    }

    template <class T>
    void Cancel(Slot<T> slot) {
        // Completing the source may run code that drops the client; this reference keeps the
        // object alive until the method returns.
        auto self = shared_from_this();
        // Taken out first, so a nested Cancel finds an empty slot and an outcome posted by the
        // worker no longer matches.
        auto op = std::move(this->*slot);
        if (!op) return;
        op->Wake();
        op->registration.Dispose();
        op->source.TrySetCanceled();
    }

    void Close() {
        // Set before any task is cancelled, so code resumed by the cancellation can neither
        // reconnect nor use the socket. A second call finds everything empty and changes nothing.
        closed = true;
        socket.reset();
        Cancel(&Impl::receiving);
        Cancel(&Impl::connecting);
    }

    // Settles a connect on the main thread. Connecting a UDP socket just fixes the peer and
    // exchanges no packets, so the loop does not wait on the network, and success does not prove
    // that anyone listens.
    void Connect(const Resolution& resolution, std::uint16_t port, std::chrono::milliseconds timeout,
                 Pending<void>& op) {
        if (resolution.timedOut) {
            op.source.TrySetException(std::make_exception_ptr(System::TimeoutException(
                "Cannot resolve \"" + host + "\" within " + std::to_string(timeout.count()) + " ms")));
            return;
        }
        if (!resolution.error.empty())
            return Fail(op, "Cannot resolve \"" + host + "\": " + resolution.error);
        // Reported if the address list is empty; otherwise the last failure replaces it.
        int lastError = EADDRNOTAVAIL;
        // Addresses are tried in resolver order and the first that connects wins: if an IPv6
        // address fails with ENETUNREACH, an IPv4 one after it still gets its turn.
        for (const auto& address : resolution.addresses) {
            int fd = ::socket(address.storage.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                lastError = errno;
                continue;
            }
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) {
                // Stored before the task completes, so that resumed code can send at once.
                socket = std::make_shared<Descriptor>(fd);
                op.source.TrySetResult();
                return;
            }
            lastError = errno;
            ::close(fd);
        }
        Fail(op,
             "Cannot connect to \"" + host + "\" port " + std::to_string(port) + ": " + ErrorText(lastError));
    }

    // Turns the worker's outcome into the task's result. A timeout or a failed receive leaves the
    // socket open, so the caller may receive again.
    void Take(Arrival arrival, std::chrono::milliseconds timeout, Pending<std::vector<std::uint8_t>>& op) {
        switch (arrival.kind) {
            case Arrival::Kind::Datagram:
                op.source.TrySetResult(std::move(arrival.bytes));
                break;
            case Arrival::Kind::TimedOut:
                op.source.TrySetException(std::make_exception_ptr(System::TimeoutException(
                    "No datagram from \"" + host + "\" within " + std::to_string(timeout.count()) + " ms")));
                break;
            case Arrival::Kind::Failed:
                Fail(op, "Receiving from \"" + host + "\" failed: " + ErrorText(arrival.error));
                break;
            case Arrival::Kind::Woken:
                op.source.TrySetCanceled();
                break;
        }
    }

    template <class T>
    static void Fail(Pending<T>& op, std::string message) {
        op.source.TrySetException(std::make_exception_ptr(SocketException(std::move(message))));
    }
};

UdpClient::UdpClient() : _impl(std::make_shared<Impl>()) {}

UdpClient::~UdpClient() {
    _impl->Close();
}

bool UdpClient::IsConnected() const {
    return _impl->socket != nullptr;
}

Async::Task<> UdpClient::Connect(std::string host, std::uint16_t port, Async::CancellationToken token) {
    return Connect(std::move(host), port, DefaultConnectTimeout, std::move(token));
}

// The timeout bounds the name lookup. A failed or cancelled attempt leaves both `socket` and
// `connecting` empty, so Connect may then be called again; only success makes it final.
Async::Task<> UdpClient::Connect(std::string host, std::uint16_t port, std::chrono::milliseconds timeout,
                                 Async::CancellationToken token) {
    RequireMainThread();
    if (_impl->closed) throw System::InvalidOperationException("The UDP client is closed.");
    if (_impl->socket || _impl->connecting)
        throw System::InvalidOperationException("The UDP client connects only once.");
    if (token.IsCancellationRequested()) return Async::FromCanceled();

    int wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd < 0) throw SocketException("Cannot make a wake-up descriptor: " + ErrorText(errno));
    auto op = std::make_shared<Pending<void>>();
    op->wake = std::make_shared<Descriptor>(wakeFd);
    _impl->host = host;
    return _impl->Start(
        &Impl::connecting, op, std::move(token),
        [host = std::move(host), port, resolver = NameResolverForTests(), timeout, wake = op->wake] {
            return ResolveWithin(host, port, resolver, timeout, wake->fd);
        },
        [port, timeout](Impl& client, Pending<void>& pending, Resolution resolution) {
            client.Connect(resolution, port, timeout, pending);
        });
}

// Sends synchronously on a non-blocking socket: a full send buffer throws and does not wait. An
// empty span sends an empty datagram.
void UdpClient::Send(std::span<const std::uint8_t> datagram) {
    RequireMainThread();
    if (!_impl->socket) throw System::InvalidOperationException("The UDP client is not connected.");
    ssize_t sent = ::send(_impl->socket->fd, datagram.data(), datagram.size(), 0);
    if (sent < 0) throw SocketException("Sending to \"" + _impl->host + "\" failed: " + ErrorText(errno));
    if (static_cast<std::size_t>(sent) != datagram.size())
        throw SocketException("Sending to \"" + _impl->host + "\" was cut short");
}

// Starts one worker per call. A datagram that arrives between calls waits in the socket's kernel
// buffer, if there is room, for the next one.
Async::Task<std::vector<std::uint8_t>> UdpClient::Receive(std::chrono::milliseconds timeout,
                                                          Async::CancellationToken token) {
    RequireMainThread();
    if (!_impl->socket) throw System::InvalidOperationException("The UDP client is not connected.");
    if (_impl->receiving)
        throw System::InvalidOperationException("The UDP client receives one datagram at a time.");
    if (token.IsCancellationRequested()) return Async::FromCanceled<std::vector<std::uint8_t>>();

    int wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd < 0) throw SocketException("Cannot make a wake-up descriptor: " + ErrorText(errno));
    using Op = Pending<std::vector<std::uint8_t>>;
    auto op = std::make_shared<Op>();
    op->wake = std::make_shared<Descriptor>(wakeFd);
    return _impl->Start(
        &Impl::receiving, op, std::move(token),
        [socket = _impl->socket, wake = op->wake, timeout] {
            Arrival arrival = AwaitDatagram(socket->fd, wake->fd, timeout);
            // A woken worker reports nothing, because whoever woke it has already cancelled the
            // task.
            return arrival.kind == Arrival::Kind::Woken ? std::nullopt
                                                        : std::optional<Arrival>(std::move(arrival));
        },
        [timeout](Impl& client, Op& pending, Arrival arrival) {
            client.Take(std::move(arrival), timeout, pending);
        });
}

void UdpClient::Close() {
    _impl->Close();
}

}  // namespace Engine::Net
