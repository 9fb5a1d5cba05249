#pragma once
// HTTP(S) requests that never block a frame: transfers run inside the player loop (one pump step
// per frame, in the input phase) and their tasks resume on the main thread.
//
// - Any method; headers go out in the order they were set; the body is sent as given (UTF-8 text
//   or bytes).
// - Every encoding curl can decode is offered ("Accept-Encoding") and replies arrive decoded,
//   also when the caller sets its own "Accept-Encoding".
// - A time-out always applies: DefaultTimeout unless the caller sets one.
// - Redirects are followed (up to MaxRedirects). A hop to another origin (scheme, host or port)
//   never carries "Authorization", "Proxy-Authorization" or "Cookie".
// - TLS peers are verified. Only http and https are spoken, redirects included.
// - Nothing here logs: headers and bodies carry secrets.
//
// A WebRequest owns its transfer: destroying it while in flight aborts the transfer (its task
// completes as aborted). Main thread only.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"

namespace Engine::Net {

// How a request ended, in the classes the app code branches on.
enum class RequestResult {
    InProgress,
    Success,
    ConnectionError,      // no connection, name not found, dropped or truncated, timed out, aborted
    ProtocolError,        // the server answered with a status of 400 or more
    DataProcessingError,  // the reply could not be taken in: too large, or the stream handler failed
};

const char* ToString(RequestResult result);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct WebRequestResult {
    RequestResult result = RequestResult::InProgress;
    long responseCode = 0;       // 0 when no status line arrived
    std::string text;            // the body; with a stream handler only an error status's body lands here
    HeaderList responseHeaders;  // of the last hop, in arrival order
    std::string error;           // empty on success
    std::string url;             // the address the reply came from, after redirects
    bool timedOut = false;
    bool aborted = false;

    bool IsSuccess() const { return result == RequestResult::Success; }
    // First header of that name, compared without letter case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
};

class WebRequest {
  public:
    static constexpr std::chrono::milliseconds DefaultTimeout{30'000};
    static constexpr int MaxRedirects = 10;
    static constexpr std::size_t DefaultMaxResponseBytes = 64u << 20;

    // Receives body bytes of a successful reply as they arrive, on the main thread, in order.
    using StreamHandler = std::function<void(std::string_view chunk)>;

    WebRequest(std::string url, std::string method = "GET");
    ~WebRequest();
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static WebRequest Get(std::string url) { return WebRequest(std::move(url), "GET"); }
    static WebRequest Post(std::string url, std::string body, std::string contentType);

    const std::string& Url() const;
    const std::string& Method() const;

    // Replaces the value of a header set before (keeping its place) or appends it. Throws
    // System::ArgumentException for a name that is not an HTTP token or a value with CR, LF or NUL.
    void SetRequestHeader(std::string name, std::string value);
    const HeaderList& RequestHeaders() const;

    void SetBody(std::string body);
    // Zero or less means DefaultTimeout; there is no unbounded request.
    void SetTimeout(std::chrono::milliseconds timeout);
    void SetTimeoutSeconds(int seconds) { SetTimeout(std::chrono::seconds(seconds)); }
    std::chrono::milliseconds Timeout() const;
    // On by default: bodies above curl's threshold (1 MB) wait for "100 Continue" first. Off, the
    // body follows the head at once.
    void SetUseHttpContinue(bool use);
    void SetFollowRedirects(bool follow);
    // Bodies kept in memory (the reply text, an error body when streaming, streamed bytes not yet
    // handed over) stop at this size, counted after content decoding.
    void SetMaxResponseBytes(std::size_t bytes);
    void SetStreamHandler(StreamHandler handler);

    // Starts the transfer; once per request (System::InvalidOperationException otherwise, and when
    // no player loop runs). Cancelling the token aborts the transfer and cancels the task.
    Async::Task<WebRequestResult> Send(Async::CancellationToken token = {});
    // Ends a transfer in flight; its task completes with ConnectionError, aborted set.
    void Abort();
    bool IsInFlight() const;

    class Transfer;

  private:
    std::shared_ptr<Transfer> _transfer;
};

// Transfers in flight on the current loop (for tests and diagnostics).
std::size_t ActiveRequestCount();

}  // namespace Engine::Net
