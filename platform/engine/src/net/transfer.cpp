/*
 * Carries one web request from sending to its result, through as many redirect hops as allowed.
 * Start prepares a curl handle and gives it to the Pump; curl's callbacks then collect headers and
 * body while the pump runs. Streamed chunks and completion are handled outside those callbacks, in
 * DeliverChunks and OnDone, where handles may be removed or changed. OnDone either begins another
 * hop or ends in Complete, while cancellation calls Finish and a vanishing loop calls Detach. The
 * _finished flag keeps these endings from running twice.
 */
#include "net/transfer.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/exceptions.h"
#include "engine/net/name_resolution.h"
#include "net/curl_global.h"
#include "net/header_text.h"
#include "net/origin.h"
#include "net/pump.h"

namespace Engine::Net {

namespace {

using Detail::EqualsNoCase;

// Other 3xx answers, such as 304, are final replies and not redirects.
bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Headers that prove who the caller is; they stay with the origin the caller addressed.
bool IsCredentialHeader(std::string_view name) {
    return EqualsNoCase(name, "Authorization") || EqualsNoCase(name, "Proxy-Authorization") ||
           EqualsNoCase(name, "Cookie");
}

bool IsBodyHeader(std::string_view name) {
    return EqualsNoCase(name, "Content-Type") || EqualsNoCase(name, "Content-Length");
}

// curl_easy_setopt is variadic and converts nothing, so the argument must already have the type
// curl reads. That is why numbers are passed as 1L and not 1.
template <class T>
void SetOption(CURL* easy, CURLoption option, T value) {
    CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK)
        throw System::Exception(std::string("libcurl rejected an option: ") + curl_easy_strerror(code));
}

}  // namespace

WebRequest::Transfer::Transfer(std::string url_, std::string method_)
    : url(std::move(url_)), method(std::move(method_)) {}

WebRequest::Transfer::~Transfer() {
    ReleaseCurl();
}

Async::Task<WebRequestResult> WebRequest::Transfer::Start(Async::CancellationToken token) {
    if (_started) throw System::InvalidOperationException("A web request can be sent only once.");
    // Comes before _started is set, so a call that fails for want of a loop or on the wrong thread
    // leaves the request unsent and usable.
    Detail::Pump& pump = Detail::Pump::ForCurrentLoop();
    _started = true;
    if (token.IsCancellationRequested()) {
        _finished = true;
        return Async::FromCanceled<WebRequestResult>();
    }
    try {
        Detail::EnsureCurlInitialised();
        _easy = curl_easy_init();
        if (!_easy) throw System::Exception("libcurl could not create a transfer");
        // The hop fields are working copies that redirects change; url keeps the address first
        // asked for, against which later origins are compared.
        _hopUrl = url;
        _hopMethod = method;
        _hopBody = body;
        // One deadline covers the whole request, redirects included.
        _deadline = std::chrono::steady_clock::now() + timeout;
        ConfigureHop();
        pump.Add(shared_from_this());
    } catch (...) {
        // Marked finished before rethrowing, so a request that failed to start counts as neither
        // in flight nor sendable.
        _finished = true;
        ReleaseCurl();
        throw;
    }
    auto task = _source.Task();
    if (token.CanBeCanceled()) {
        // The callback holds a weak pointer because the transfer owns the registration; a strong
        // one would form a cycle and keep the transfer alive.
        _registration = token.Register([weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self || self->_finished) return;
            // Finish runs before the task is cancelled, so the handle has left the pump by the
            // time awaiters resume.
            self->Finish();
            self->_source.TrySetCanceled();
        });
    }
    return task;
}

void WebRequest::Transfer::Abort() {
    if (!IsInFlight()) return;
    // Set before Complete, which moves _result to the awaiters.
    _result.aborted = true;
    Complete(RequestResult::ConnectionError, "Request aborted");
}

// Prepares the handle for the current hop, clearing what the previous one left. Redirects call it
// again on the same handle, which must be out of the pump by then.
void WebRequest::Transfer::ConfigureHop() {
    // The reset comes first because the old options still point at the two lists freed below.
    curl_easy_reset(_easy);
    curl_slist_free_all(_headerList);
    _headerList = nullptr;
    curl_slist_free_all(_resolveList);
    _resolveList = nullptr;
    _errorBuffer[0] = '\0';
    _hasLocation = false;
    _writeFailure.clear();
    _pendingChunks.clear();
    _pendingBytes = 0;
    _result.responseHeaders.clear();
    _result.text.clear();

    SetOption(_easy, CURLOPT_URL, _hopUrl.c_str());
    PinHopName();
    // Keeps curl from using signals for its timeouts, which do not mix with a threaded program.
    SetOption(_easy, CURLOPT_NOSIGNAL, 1L);
    SetOption(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, hop by hop, so that credentials never leave their origin.
    SetOption(_easy, CURLOPT_FOLLOWLOCATION, 0L);
    SetOption(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(_easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    SetOption(_easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    SetOption(_easy, CURLOPT_WRITEDATA, this);
    SetOption(_easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    SetOption(_easy, CURLOPT_HEADERDATA, this);
    // Offer every encoding this curl decodes; bodies reach OnWrite decoded, so the size bounds
    // there hold for what a small compressed reply expands to.
    SetOption(_easy, CURLOPT_ACCEPT_ENCODING, "");

    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - std::chrono::steady_clock::now());
    // At least 1 ms, because curl reads 0 as no limit at all. With 30 s allowed and 12 s spent on
    // earlier hops, 18000 is passed.
    SetOption(_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, left.count())));

    // These three methods send a body even when it is empty, so the server is told a length of 0.
    bool sendsBody =
        !_hopBody.empty() || _hopMethod == "POST" || _hopMethod == "PUT" || _hopMethod == "PATCH";
    if (_hopMethod == "HEAD") {
        // Without this curl would wait for a body that a HEAD reply does not have.
        SetOption(_easy, CURLOPT_NOBODY, 1L);
        sendsBody = false;
    } else if (sendsBody) {
        // An explicit size lets the body contain NUL bytes, at which curl would otherwise stop
        // measuring.
        SetOption(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_hopBody.size()));
        // curl keeps the pointer and copies nothing, so _hopBody must stay unchanged until the
        // transfer ends or is reset. The option also makes the request a POST, hence the method
        // override for the others.
        SetOption(_easy, CURLOPT_POSTFIELDS, _hopBody.data());
        if (_hopMethod != "POST") SetOption(_easy, CURLOPT_CUSTOMREQUEST, _hopMethod.c_str());
    } else if (_hopMethod != "GET") {
        SetOption(_easy, CURLOPT_CUSTOMREQUEST, _hopMethod.c_str());
    }

    bool hasContentType = false, hasExpect = false;
    auto append = [this](const std::string& line) {
        // A failed append returns null and leaves the old list intact, so _headerList is replaced
        // after the check and can still be freed.
        curl_slist* next = curl_slist_append(_headerList, line.c_str());
        if (!next) throw System::Exception("Out of memory for request headers");
        _headerList = next;
    };
    for (const auto& [name, value] : headers) {
        if (!_hopKeepsCredentials && IsCredentialHeader(name)) continue;
        // Once a redirect has dropped the body, the headers that described it would be false.
        if (!sendsBody && _hopDroppedBody && IsBodyHeader(name)) continue;
        hasContentType = hasContentType || EqualsNoCase(name, "Content-Type");
        hasExpect = hasExpect || EqualsNoCase(name, "Expect");
        // curl's syntax for a header sent with an empty value is "Name;".
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    // A name with a colon and nothing after it tells curl to leave out the header it would add
    // itself.
    if (sendsBody && !hasContentType) append("Content-Type:");  // no form-encoding default
    if (!useHttpContinue && !hasExpect) append("Expect:");
    if (_headerList) SetOption(_easy, CURLOPT_HTTPHEADER, _headerList);
}

// When a resolver is installed, answers for the hop's host come from it in place of the system's
// lookup. Runs for each hop, since a redirect may name another host, and after the reset that
// would wipe its options.
void WebRequest::Transfer::PinHopName() {
    _lookupFailure.clear();
    const NameResolver& resolver = NameResolverForTests();
    if (!resolver) return;
    auto origin = Detail::OriginOf(_hopUrl);
    // A host written as a number needs no lookup. A URL that does not parse is left for curl to
    // report.
    if (!origin || Detail::IsNumericHost(origin->host)) return;
    NameLookup lookup = resolver(origin->host);
    if (lookup.addresses.empty()) {
        _lookupFailure = lookup.error.empty() ? "no address" : lookup.error;
        // curl never asks the machine's resolver: the lookup is refused as it starts.
        SetOption(_easy, CURLOPT_RESOLVER_START_FUNCTION, &Transfer::RefuseLookup);
        return;
    }
    // curl's form is host:port:address,address. For port 80 and two addresses, the second IPv6,
    // this gives host:80:first,[second].
    std::string entry = origin->host + ":" + origin->port + ":";
    for (std::size_t i = 0; i < lookup.addresses.size(); ++i) {
        const std::string& address = lookup.addresses[i];
        bool v6 = address.find(':') != std::string::npos;
        entry += (i ? "," : "") + (v6 ? "[" + address + "]" : address);
    }
    _resolveList = curl_slist_append(nullptr, entry.c_str());
    if (!_resolveList) throw System::Exception("Out of memory for a pinned name");
    SetOption(_easy, CURLOPT_RESOLVE, _resolveList);
}

// A non-zero return makes curl fail the lookup; OnDone then reports the reason kept in
// _lookupFailure.
int WebRequest::Transfer::RefuseLookup(void*, void*, void*) {
    return 1;
}

// Without a Location header a redirect status is treated as the final answer and its body is kept.
bool WebRequest::Transfer::WillFollow(long status) const {
    return followRedirects && IsRedirectStatus(status) && _hasLocation;
}

long WebRequest::Transfer::ResponseCode() const {
    // Stays 0 when there is no handle or no response has arrived.
    long code = 0;
    if (_easy) curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// curl's body callback. It just stores bytes, since the user's handler might abort the request,
// and a handle must not be removed from inside its own callback. Returning less than the given
// length makes curl fail the transfer.
std::size_t WebRequest::Transfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t length = size * count;
    long status = transfer->ResponseCode();
    if (transfer->WillFollow(status)) return length;  // the body of a hop nobody reads
    // The body of an error status goes to the result text even when a stream handler is set.
    bool streams = transfer->streamHandler && status < 400;
    // Streamed bytes wait in memory until the next frame hands them over, so they share the bound.
    std::size_t held = streams ? transfer->_pendingBytes : transfer->_result.text.size();
    // The whole piece is refused, not cut: with a limit of 100 and 90 held, 20 more bytes end the
    // transfer.
    if (held + length > transfer->maxResponseBytes) {
        transfer->_writeFailure =
            "The reply is larger than " + std::to_string(transfer->maxResponseBytes) + " bytes.";
        // curl reports this as CURLE_WRITE_ERROR, and OnDone finds the reason in _writeFailure.
        return 0;
    }
    if (streams) {
        transfer->_pendingChunks.emplace_back(data, length);
        transfer->_pendingBytes += length;
    } else {
        transfer->_result.text.append(data, length);
    }
    return length;
}

std::size_t WebRequest::Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t length = size * count;
    // curl does not end the line with a NUL, so its length must come from the arguments.
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {  // a new response (after 100 Continue, or a new hop)
        transfer->_result.responseHeaders.clear();
        transfer->_hasLocation = false;
        return length;
    }
    auto colon = line.find(':');
    // Also passes over the blank line that closes the header block.
    if (colon == std::string_view::npos) return length;
    auto name = Detail::Trim(line.substr(0, colon));
    auto value = Detail::Trim(line.substr(colon + 1));
    if (EqualsNoCase(name, "Location")) transfer->_hasLocation = true;
    // Repeated names are kept as separate entries in the order received.
    transfer->_result.responseHeaders.emplace_back(std::string(name), std::string(value));
    return length;
}

void WebRequest::Transfer::DeliverChunks() {
    if (_finished || _pendingChunks.empty()) return;
    // The handler may end the request and drop the last outside reference, so this one keeps the
    // object alive through the loop.
    auto self = shared_from_this();
    // The queue is taken over before the handler runs, because the handler may start a transfer,
    // which runs curl and can queue more chunks here.
    auto chunks = std::move(_pendingChunks);
    _pendingChunks.clear();
    _pendingBytes = 0;
    for (const auto& chunk : chunks) {
        if (_finished) return;  // the handler aborted or cancelled its own request
        try {
            streamHandler(chunk);
        } catch (const std::exception& e) {
            Complete(RequestResult::DataProcessingError,
                     std::string("The stream handler failed: ") + e.what());
            return;
        } catch (...) {
            Complete(RequestResult::DataProcessingError, "The stream handler failed.");
            return;
        }
    }
}

void WebRequest::Transfer::OnDone(CURLcode code) {
    if (_finished) return;
    if (code == CURLE_OK) {
        long status = ResponseCode();
        if (WillFollow(status)) {
            char* location = nullptr;
            // curl gives the Location as an absolute URL, already resolved against the current
            // one.
            curl_easy_getinfo(_easy, CURLINFO_REDIRECT_URL, &location);
            if (!location)
                return Complete(RequestResult::ConnectionError, "The redirect location could not be read.");
            // Tested before FollowRedirect counts the hop, so exactly MaxRedirects hops are
            // allowed.
            if (_redirects >= MaxRedirects)
                return Complete(RequestResult::ConnectionError, "Too many redirects.");
            return FollowRedirect(location, status);
        }
        if (status >= 400)
            return Complete(RequestResult::ProtocolError,
                            "The server answered with status " + std::to_string(status) + ".");
        return Complete(RequestResult::Success, {});
    }
    // A write error with a recorded reason is the size limit, a problem with the data and not the
    // connection.
    if (code == CURLE_WRITE_ERROR && !_writeFailure.empty())
        return Complete(RequestResult::DataProcessingError, _writeFailure);

    // A refused lookup need not arrive under curl's resolve error, so the code is set here to give
    // the usual message.
    if (!_lookupFailure.empty()) {
        code = CURLE_COULDNT_RESOLVE_HOST;
        std::snprintf(_errorBuffer, sizeof _errorBuffer, "%s", _lookupFailure.c_str());
    }
    std::string error;
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            error = "Cannot resolve destination host";
            break;
        case CURLE_COULDNT_CONNECT:
            error = "Cannot connect to destination host";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            error = "Request timeout";
            _result.timedOut = true;
            break;
        default:
            error = curl_easy_strerror(code);
            break;
    }
    // curl's own detail follows the general message in brackets when there is any.
    if (_errorBuffer[0]) error += std::string(" (") + _errorBuffer + ")";
    Complete(RequestResult::ConnectionError, std::move(error));
}

void WebRequest::Transfer::FollowRedirect(const std::string& location, long status) {
    auto self = shared_from_this();
    std::string next = location;  // owned by the handle, which is reset below
    ++_redirects;
    Detail::Pump* pump = Detail::Pump::Existing();
    // The handle must be out of the multi handle while its options change; Add puts it back and
    // starts the next hop.
    if (pump) pump->Remove(*this);
    try {
        // What browsers and curl do: 303 turns into GET, and so does a POST answered with 301 or 302.
        if ((status == 303 && _hopMethod != "HEAD") ||
            ((status == 301 || status == 302) && _hopMethod == "POST")) {
            _hopMethod = "GET";
            _hopBody.clear();
            _hopDroppedBody = true;
        }
        // Compared with the first URL, not the previous hop: credentials are withheld at another
        // origin and sent again if a later hop returns to the first.
        _hopKeepsCredentials = Detail::SameOrigin(url, next);
        _hopUrl = std::move(next);
        ConfigureHop();
        if (!pump) throw System::InvalidOperationException("The player loop is gone.");
        pump->Add(self);
    } catch (const std::exception& e) {
        // Nobody up the call chain awaits this exception, so a hop that cannot be set up becomes
        // the request's result.
        Complete(RequestResult::ConnectionError, e.what());
    }
}

// Shared ending of completion and cancellation; it does not touch the task, which the caller
// settles afterwards.
void WebRequest::Transfer::Finish() {
    _finished = true;
    if (_easy) {
        // Status and address are read from the handle, so this must precede ReleaseCurl.
        _result.responseCode = ResponseCode();
        char* effective = nullptr;
        if (curl_easy_getinfo(_easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            _result.url = effective;
    }
    // Falls back to the last hop's address, or the original one if no hop was prepared.
    if (_result.url.empty()) _result.url = _hopUrl.empty() ? url : _hopUrl;
    // Leaving the pump has to come before ReleaseCurl, which destroys the handle.
    if (auto* pump = Detail::Pump::Existing()) pump->Remove(*this);
    ReleaseCurl();
    _pendingChunks.clear();
    _registration.Dispose();
}

void WebRequest::Transfer::Complete(RequestResult kind, std::string error) {
    if (_finished) return;
    // Leaving the pump and resuming the awaiters may drop every other reference.
    auto self = shared_from_this();
    Finish();
    _result.result = kind;
    _result.error = std::move(error);
    // Last, because it moves the result away and may resume awaiters, who then find the transfer
    // already finished.
    _source.TrySetResult(std::move(_result));
}

// Ends the transfer when its loop goes, without settling the task. Pump's destructor has already
// taken the handle out, so Remove is not called here.
void WebRequest::Transfer::Detach() {
    if (_finished) return;
    auto self = shared_from_this();
    _finished = true;
    ReleaseCurl();
    _pendingChunks.clear();
    _registration.Dispose();
    // Declared after self and so destroyed before it: the transfer still exists while the awaiters
    // are released.
    auto dropped = std::move(_source);  // its awaiters are released with it
}

// Can be called repeatedly, since the pointers are nulled and curl_slist_free_all accepts null.
// The handle goes first because its options refer to the lists.
void WebRequest::Transfer::ReleaseCurl() {
    if (_easy) curl_easy_cleanup(_easy);
    _easy = nullptr;
    curl_slist_free_all(_headerList);
    _headerList = nullptr;
    curl_slist_free_all(_resolveList);
    _resolveList = nullptr;
}

}  // namespace Engine::Net
