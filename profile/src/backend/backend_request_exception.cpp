/*
 * Builds the error for a failed backend call: one message from the address, status, error and
 * shortened reply, with the status and full reply kept for callers.
 */
#include "profile/backend/backend_request_exception.h"

#include <utility>

namespace Game::BackendPlatform {

namespace {
// Enough of an error reply to tell what went wrong; the rest stays in ReplyText().
constexpr std::size_t kReplyExcerpt = 200;

// Skips a status of 0 and empty parts, so a time-out reads "... failed: no reply within 500 ms".
std::string Describe(const std::string& url, long status, const std::string& replyText,
                     const std::string& error) {
    std::string message = "[Backend] request to " + url + " failed";
    if (status != 0) message += " with status " + std::to_string(status);
    if (!error.empty()) message += ": " + error;
    if (!replyText.empty()) {
        message += " (reply: " + replyText.substr(0, kReplyExcerpt);
        if (replyText.size() > kReplyExcerpt) message += "...";
        message += ")";
    }
    return message;
}
}  // namespace

// The base is initialized first, so the message is built before the reply is moved away.
BackendRequestException::BackendRequestException(std::string url, long status, std::string replyText,
                                                 std::string error)
    : System::Exception(Describe(url, status, replyText, error)),
      _status(status),
      _replyText(std::move(replyText)) {}

}  // namespace Game::BackendPlatform
