// Reads outside text as the stand-in backend's reply to a sign-in code request: it never throws,
// and a code it finds is the one a document holding that code gives back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/value.h"
#include "sdk/play_games/desktop_play_games_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Sdk::PlayGames::DesktopPlayGamesPlatform;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto code = DesktopPlayGamesPlatform::ParseCodeReply(body);
    if (!code) return 0;
    const auto again = DesktopPlayGamesPlatform::ParseCodeReply(Json::Dump(Json::Value{{"code", *code}}));
    if (again != code) std::abort();
    return 0;
}
