/*
 * Checks and stores what a caller sets on an HTTP request and leaves the sending to a shared
 * Transfer. The setters work until the request is started and throw after that. Destroying a
 * request, or assigning another over it, aborts its transfer. Moving hands the transfer over and
 * leaves a null pointer behind: accessors, setters and Send then throw, while Abort does nothing
 * and IsInFlight is false.
 */
#include "engine/net/web_request.h"

#include <algorithm>

#include "engine/exceptions.h"
#include "net/header_text.h"
#include "net/pump.h"
#include "net/transfer.h"

namespace Engine::Net {

const char* ToString(RequestResult result) {
    switch (result) {
        case RequestResult::InProgress:
            return "InProgress";
        case RequestResult::Success:
            return "Success";
        case RequestResult::ConnectionError:
            return "ConnectionError";
        case RequestResult::ProtocolError:
            return "ProtocolError";
        case RequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// Names match without regard to case. If a header occurs more than once, the first value is
// returned.
std::optional<std::string> WebRequestResult::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders)
        if (Detail::EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

WebRequest::WebRequest(std::string url, std::string method) {
    if (!Detail::IsToken(method)) throw System::ArgumentException("Not an HTTP method: \"" + method + "\"");
    _transfer = std::make_shared<Transfer>(std::move(url), std::move(method));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest request(std::move(url), "POST");
    request.SetBody(std::move(body));
    // An empty content type means that no such header is set here.
    if (!contentType.empty()) request.SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

// The pump may also hold the transfer, so letting go of the pointer would not by itself stop a
// running request. A moved-from request has nothing to abort.
WebRequest::~WebRequest() {
    if (_transfer) _transfer->Abort();
}

WebRequest::WebRequest(WebRequest&&) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    // Without this test, assigning a request to itself would abort its own transfer.
    if (this != &other) {
        if (_transfer) _transfer->Abort();
        _transfer = std::move(other._transfer);
    }
    return *this;
}

namespace {
WebRequest::Transfer& Checked(const std::shared_ptr<WebRequest::Transfer>& transfer) {
    if (!transfer) throw System::InvalidOperationException("The web request was moved from.");
    return *transfer;
}
// Guards the setters: once started, the transfer's settings stay fixed, even after it has
// finished.
WebRequest::Transfer& Unsent(const std::shared_ptr<WebRequest::Transfer>& transfer) {
    auto& t = Checked(transfer);
    if (t.Started()) throw System::InvalidOperationException("A web request cannot change once it was sent.");
    return t;
}
}  // namespace

const std::string& WebRequest::Url() const {
    return Checked(_transfer).url;
}
const std::string& WebRequest::Method() const {
    return Checked(_transfer).method;
}
const HeaderList& WebRequest::RequestHeaders() const {
    return Checked(_transfer).headers;
}
std::chrono::milliseconds WebRequest::Timeout() const {
    return Checked(_transfer).timeout;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    auto& t = Unsent(_transfer);
    // Only the name goes into the message: values may be secrets.
    if (!Detail::IsToken(name)) throw System::ArgumentException("Not an HTTP header name: \"" + name + "\"");
    if (!Detail::IsSafeHeaderValue(value))
        throw System::ArgumentException("The value of header \"" + name + "\" contains a line break or NUL");
    // Keeps one entry per name. Setting "Accept" and then "accept" leaves one header at its first
    // position, spelled "Accept", with the second value.
    auto at = std::find_if(t.headers.begin(), t.headers.end(),
                           [&](const auto& header) { return Detail::EqualsNoCase(header.first, name); });
    if (at != t.headers.end())
        at->second = std::move(value);
    else
        t.headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetBody(std::string body) {
    Unsent(_transfer).body = std::move(body);
}

void WebRequest::SetTimeout(std::chrono::milliseconds timeout) {
    // Zero or a negative value restores the default; it does not mean "no limit".
    Unsent(_transfer).timeout = timeout.count() > 0 ? timeout : DefaultTimeout;
}

void WebRequest::SetUseHttpContinue(bool use) {
    Unsent(_transfer).useHttpContinue = use;
}
void WebRequest::SetFollowRedirects(bool follow) {
    Unsent(_transfer).followRedirects = follow;
}
void WebRequest::SetMaxResponseBytes(std::size_t bytes) {
    Unsent(_transfer).maxResponseBytes = bytes;
}
void WebRequest::SetStreamHandler(StreamHandler handler) {
    Unsent(_transfer).streamHandler = std::move(handler);
}

// Skips the setters' "already sent" check, so a repeated Send goes to Transfer::Start like the
// first.
Async::Task<WebRequestResult> WebRequest::Send(Async::CancellationToken token) {
    return Checked(_transfer).Start(std::move(token));
}

void WebRequest::Abort() {
    if (_transfer) _transfer->Abort();
}

bool WebRequest::IsInFlight() const {
    return _transfer && _transfer->IsInFlight();
}

std::size_t ActiveRequestCount() {
    // Without a pump the count is zero.
    auto* pump = Detail::Pump::Existing();
    return pump ? pump->Count() : 0;
}

}  // namespace Engine::Net
