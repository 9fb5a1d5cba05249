/*
 * Turns bytes from the kernel's random generator into lowercase hex, two characters per byte:
 * HexToken(16) gives 32 characters.
 */
#include "engine/secure_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/exceptions.h"

namespace Engine::SecureRandom {

std::string HexToken(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from what it has.
    while (got < random.size()) {
        const ssize_t n = ::getrandom(random.data() + got, random.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw System::Exception(std::string("getrandom failed: ") + std::strerror(errno));
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(random.size() * 2);
    for (unsigned char byte : random) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

}  // namespace Engine::SecureRandom
