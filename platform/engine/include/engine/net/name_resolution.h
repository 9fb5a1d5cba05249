#pragma once
// Where web requests and UDP clients look host names up: the machine's resolver, unless a test
// pins names so that none of it depends on the machine's resolver or its network.
#include <functional>
#include <string>
#include <vector>

namespace Engine::Net {

// The numeric addresses ("127.0.0.1", "::1") a name stands for, or why there are none.
struct NameLookup {
    std::vector<std::string> addresses;
    std::string error;  // set when nothing was found
};

// Called on the main thread for web requests (it must answer at once there) and on a worker
// thread for UDP clients; never for numeric addresses.
using NameResolver = std::function<NameLookup(const std::string& host)>;

// Stands in for the machine's resolver in every lookup that starts afterwards; an empty function
// gives the machine's resolver back. Main thread only.
void SetNameResolverForTests(NameResolver resolver);
// The resolver set for tests, empty when the machine's answers.
const NameResolver& NameResolverForTests();

}  // namespace Engine::Net
