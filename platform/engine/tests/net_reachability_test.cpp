/*
 * Checks how a list of network interfaces is judged reachable or not, and how a scripted answer
 * replaces the real one. Interfaces builds the linked list that getifaddrs would return, so the
 * judgement can be tested without touching the machine's network. The scripted answer is static
 * state and holds until Reset.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <deque>
#include <vector>

#include "engine/net/reachability.h"

using Engine::Net::NetworkReachability;
using Engine::Net::Reachability;

namespace {

// A hand-made interface list.
class Interfaces {
  public:
    // Appends one interface and returns the list for chaining. A null address gives a node whose
    // ifa_addr is null, as the system reports for an interface without one.
    Interfaces& Add(unsigned flags, const char* address) {
        auto& storage = _addresses.emplace_back();
        std::memset(&storage, 0, sizeof storage);
        if (address) {
            if (std::strchr(address, ':')) {
                auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
                v6->sin6_family = AF_INET6;
                inet_pton(AF_INET6, address, &v6->sin6_addr);
            } else {
                auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
                v4->sin_family = AF_INET;
                inet_pton(AF_INET, address, &v4->sin_addr);
            }
        }
        auto& node = _nodes.emplace_back();
        std::memset(&node, 0, sizeof node);
        node.ifa_flags = flags;
        node.ifa_addr = address ? reinterpret_cast<sockaddr*>(&storage) : nullptr;
        // Relinks from the front after each addition. The newest node keeps the null ifa_next from
        // the memset and so ends the list.
        for (std::size_t i = 0; i + 1 < _nodes.size(); ++i) _nodes[i].ifa_next = &_nodes[i + 1];
        return *this;
    }
    const ifaddrs* List() const { return _nodes.empty() ? nullptr : &_nodes.front(); }

  private:
    // Deques, because the nodes point into both containers and emplace_back on a deque leaves
    // existing elements where they are. A vector could move them and leave the pointers dangling.
    std::deque<sockaddr_storage> _addresses;
    std::deque<ifaddrs> _nodes;
};

// Both flags are needed to count as reachable: the "cable out" case lacks IFF_RUNNING and
// "switched off" lacks IFF_UP.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

struct InterfaceCase {
    const char* name;
    unsigned flags;
    const char* address;
    NetworkReachability expected;
};

TEST(Reachability, OnlyARunningInterfaceBeyondLoopbackWithARoutableAddressCounts) {
    const InterfaceCase cases[] = {
        {"ethernet", kUp, "192.168.1.20", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"global IPv6", kUp, "2001:db8::5", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"loopback", kUp | IFF_LOOPBACK, "127.0.0.1", NetworkReachability::NotReachable},
        {"cable out", IFF_UP, "192.168.1.20", NetworkReachability::NotReachable},
        {"switched off", IFF_RUNNING, "10.0.0.3", NetworkReachability::NotReachable},
        {"link-local only", kUp, "fe80::1", NetworkReachability::NotReachable},
        {"no address", kUp, nullptr, NetworkReachability::NotReachable},
    };
    for (const auto& c : cases) {
        Interfaces list;
        // A running loopback comes first in each list, so the scan has to pass over it and judge
        // the interface behind it.
        list.Add(kUp | IFF_LOOPBACK, "127.0.0.1").Add(c.flags, c.address);
        EXPECT_EQ(Reachability::FromInterfaces(list.List()), c.expected) << c.name;
    }
    EXPECT_EQ(Reachability::FromInterfaces(nullptr), NetworkReachability::NotReachable);
}

TEST(Reachability, TestsScriptTheAnswerUntilReset) {
    Reachability::SetForTests(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
    Reachability::SetForTests(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Reachability::Reset();
    // The real answer depends on the machine running the test, so it is compared with a fresh
    // probe instead of a fixed value.
    EXPECT_EQ(Reachability::Current(), Reachability::ProbeInterfaces());
    EXPECT_STREQ(Engine::Net::ToString(NetworkReachability::NotReachable), "NotReachable");
}

}  // namespace
