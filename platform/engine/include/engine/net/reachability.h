#pragma once
// The platform's internet reachability: whether the device has a network at all, not whether a
// server answers. On the desktop it is reachable while a network interface other than loopback is
// up and running with a routable address; tests script it. Main thread only.
struct ifaddrs;

namespace Engine::Net {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

const char* ToString(NetworkReachability reachability);

class Reachability {
  public:
    // The scripted value while a test has set one, else a fresh probe.
    static NetworkReachability Current();
    // The interfaces of this machine (getifaddrs); not reachable when they cannot be listed.
    static NetworkReachability ProbeInterfaces();
    // The verdict for an interface list: some interface up, running, not loopback, with an IPv4
    // address or an IPv6 address that is not link-local.
    static NetworkReachability FromInterfaces(const ifaddrs* interfaces);

    static void SetForTests(NetworkReachability reachability);
    // Back to probing.
    static void Reset();
};

}  // namespace Engine::Net
