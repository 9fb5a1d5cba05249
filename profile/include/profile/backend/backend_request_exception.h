#pragma once
// A backend call that failed: no connection, a time-out, or a reply with an error status.
#include <string>

#include "engine/exceptions.h"

namespace Game::BackendPlatform {

class BackendRequestException final : public System::Exception {
  public:
    // `status` is 0 when no reply arrived. The message carries the status and the start of the
    // reply text.
    BackendRequestException(std::string url, long status, std::string replyText, std::string error);

    long Status() const noexcept { return _status; }
    const std::string& ReplyText() const noexcept { return _replyText; }

  private:
    long _status;
    std::string _replyText;
};

}  // namespace Game::BackendPlatform
