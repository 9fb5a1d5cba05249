#pragma once
#include <string>

namespace Engine::Net::Detail {

// Whether two absolute URLs share scheme, host (letter case ignored) and port, default ports
// filled in. An address that does not parse shares an origin with nothing.
bool SameOrigin(const std::string& a, const std::string& b);

}  // namespace Engine::Net::Detail
