/*
 * Tells whether the machine has a usable network interface. Current returns the scripted value
 * while one is set and otherwise walks the system's interface list anew. No traffic is sent, so a
 * positive answer speaks of a local address, not of a reachable server.
 */
#include "engine/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>

namespace Engine::Net {

namespace {
// An empty optional means that the real interfaces are probed.
std::optional<NetworkReachability>& Scripted() {
    static std::optional<NetworkReachability> scripted;
    return scripted;
}

bool IsRoutable(const sockaddr* address) {
    // getifaddrs can list an interface without an address.
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        // Link-local IPv6 addresses can exist on a link with no router, so they do not count as a
        // connection.
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}
}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "Unknown";
}

NetworkReachability Reachability::Current() {
    if (Scripted()) return *Scripted();
    return ProbeInterfaces();
}

NetworkReachability Reachability::ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability result = FromInterfaces(list);
    // The list belongs to the caller of getifaddrs and is freed once the result, a plain value, is
    // taken from it.
    freeifaddrs(list);
    return result;
}

NetworkReachability Reachability::FromInterfaces(const ifaddrs* interfaces) {
    constexpr unsigned kUpAndRunning = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // Both flags are required: an interface can be switched up with no link running.
        if ((i->ifa_flags & kUpAndRunning) != kUpAndRunning || (i->ifa_flags & IFF_LOOPBACK)) continue;
        // The first match decides. The interface kind is not examined, so a probe does not report
        // a carrier network.
        if (IsRoutable(i->ifa_addr)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

void Reachability::SetForTests(NetworkReachability reachability) {
    Scripted() = reachability;
}

void Reachability::Reset() {
    Scripted().reset();
}

}  // namespace Engine::Net
