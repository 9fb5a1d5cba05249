// Reads outside text as a relay request and answers it with the relay's pet: nothing throws, and
// every answer is a JSON document whose entry has text, an emotion and three suggestions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/value.h"
#include "stand_ins/relay_pet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace StandIns::Relay;
    const auto request = ParseRequest(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!request) return 0;
    const auto answer = Json::Parse(WriteAnswer(PetAnswer(*request)));
    const auto& entry = answer.at("entry");
    if (entry.at("content").get<std::string>().empty() || entry.at("emotion").get<std::string>().empty() ||
        entry.at("suggestions").size() != 3)
        std::abort();
    return 0;
}
