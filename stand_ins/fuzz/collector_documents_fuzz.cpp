// The stand-in collector's document readers on arbitrary bodies: refusal is fine, a crash is not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stand_ins/collector_documents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    (void)StandIns::Collector::ParseEventsDocument(body);
    (void)StandIns::Collector::ParseUserPropsDocument(body);
    return 0;
}
