#pragma once

namespace Engine::Net::Detail {

// libcurl's process-wide set-up, done once before the first handle is made (it is not safe to
// race with other threads, so it is never left to curl_easy_init).
void EnsureCurlInitialised();

}  // namespace Engine::Net::Detail
