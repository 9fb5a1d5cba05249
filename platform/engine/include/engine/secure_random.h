#pragma once
// Secrets, tokens and one-time codes come from the system's CSPRNG, never from Engine::Random.
#include <cstddef>
#include <string>

namespace Engine::SecureRandom {

// `bytes` bytes from getrandom as 2 * bytes lowercase hex digits. Throws System::Exception when
// the system cannot give them.
std::string HexToken(std::size_t bytes = 16);

}  // namespace Engine::SecureRandom
