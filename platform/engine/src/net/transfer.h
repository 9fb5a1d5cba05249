#pragma once
// One request's curl state. Lives while its WebRequest or the pump holds it; every member is
// touched on the main thread only (curl calls the callbacks from inside the pump's step).
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "async/completion_source.h"
#include "engine/net/web_request.h"

namespace Engine::Net {

class WebRequest::Transfer : public std::enable_shared_from_this<WebRequest::Transfer> {
  public:
    Transfer(std::string url, std::string method);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // What the caller set up before sending.
    std::string url;
    std::string method;
    std::string body;
    HeaderList headers;
    std::chrono::milliseconds timeout = DefaultTimeout;
    bool useHttpContinue = true;
    bool followRedirects = true;
    std::size_t maxResponseBytes = DefaultMaxResponseBytes;
    StreamHandler streamHandler;

    Async::Task<WebRequestResult> Start(Async::CancellationToken token);
    void Abort();
    bool IsInFlight() const { return _started && !_finished; }
    bool Started() const { return _started; }

    // The pump's side.
    CURL* Easy() const { return _easy; }
    void DeliverChunks();
    void OnDone(CURLcode code);
    // The loop that ran the pump is gone: nothing will resume the awaiters, so they are released.
    void Detach();

  private:
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);

    void ConfigureHop();
    // With a resolver set for tests, its answer for the hop's host goes to curl in place of the
    // machine's resolver.
    void PinHopName();
    static int RefuseLookup(void* resolverState, void* reserved, void* self);
    void FollowRedirect(const std::string& location, long status);
    bool WillFollow(long status) const;
    long ResponseCode() const;
    void Complete(RequestResult kind, std::string error);
    void Finish();
    void ReleaseCurl();

    CURL* _easy = nullptr;
    curl_slist* _headerList = nullptr;
    curl_slist* _resolveList = nullptr;
    std::string _lookupFailure;  // the test resolver found no address for the hop's host
    char _errorBuffer[CURL_ERROR_SIZE] = {};
    bool _started = false;
    bool _finished = false;

    // Per hop.
    std::string _hopUrl;
    std::string _hopMethod;
    std::string _hopBody;
    bool _hopKeepsCredentials = true;
    bool _hopDroppedBody = false;
    bool _hasLocation = false;
    int _redirects = 0;
    std::chrono::steady_clock::time_point _deadline;

    std::vector<std::string> _pendingChunks;
    std::size_t _pendingBytes = 0;
    std::string _writeFailure;
    WebRequestResult _result;
    Async::CompletionSource<WebRequestResult> _source;
    Async::CancellationTokenRegistration _registration;
};

}  // namespace Engine::Net
