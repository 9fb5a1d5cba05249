// Reads outside text as each request body of the stand-in user backend: nothing throws, and what
// is read agrees: an auth document or a code request is a JSON object, and a code request names
// an account.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stand_ins/request_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace StandIns::Bodies;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const bool object = IsProfile(body);
    if (AuthCode(body) && !object) std::abort();
    const auto request = ParseCodeRequest(body);
    if (request && (!object || request->account.empty())) std::abort();
    return 0;
}
