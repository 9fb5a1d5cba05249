/*
 * Puts libcurl's global set-up behind a once flag on which concurrent callers wait.
 */
#include "net/curl_global.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace Engine::Net::Detail {

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Throwing leaves the flag unset, so a later call tries again.
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

}  // namespace Engine::Net::Detail
