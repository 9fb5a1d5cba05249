/*
 * Sends JSON requests and returns the reply as a JSON object, or throws. Get and Post gather the
 * URL, headers, body and limits into a RequestPlan, which Send runs and ReadObject checks. The
 * setters return the wrapper so they can be chained, and they affect only requests started
 * afterwards.
 */
#include "ads_analytics/quillo/json_web_request_wrapper.h"

#include <algorithm>
#include <utility>

namespace QuilloSdk::Core {

namespace {

using Engine::Net::RequestResult;

// Holds copies of all that a request needs, so the coroutine does not use the wrapper once it has
// started.
struct RequestPlan {
    std::string url;
    std::string method;
    JsonWebRequestWrapper::Headers headers;
    std::string body;
    std::chrono::milliseconds timeout;
    std::size_t maxResponseBytes;
    bool emptyReplyIsObject;
};

// An empty reply counts as an empty object only when the caller allows it, as Post does. Valid
// JSON of another kind, such as an array, throws a ParseException like broken text.
Json::Value ReadObject(const std::string& text, std::size_t maxBytes, bool emptyIsObject) {
    if (text.empty() && emptyIsObject) return Json::Value::object();
    Json::Limits limits;
    limits.MaxTextSize = maxBytes;
    Json::Value value = Json::Parse(text, limits);
    if (!value.is_object())
        throw Json::ParseException(std::string("expected a JSON object, got ") + Json::KindName(value));
    return value;
}

// Takes the plan by value so that it lives in the coroutine frame across the wait.
Async::Task<Json::Value> Send(RequestPlan plan) {
    Engine::Net::WebRequest request(std::move(plan.url), plan.method);
    for (auto& [name, value] : plan.headers) request.SetRequestHeader(std::move(name), std::move(value));
    if (!plan.body.empty()) request.SetBody(std::move(plan.body));
    request.SetTimeout(plan.timeout);
    request.SetMaxResponseBytes(plan.maxResponseBytes);
    Engine::Net::WebRequestResult result = co_await request.Send();
    if (!result.IsSuccess()) {
        // Falls back to the name of the result when the request gives no error text, so the
        // exception has a message.
        std::string message = result.error.empty() ? Engine::Net::ToString(result.result) : result.error;
        throw WebRequestException(result.result, result.responseCode, message);
    }
    co_return ReadObject(result.text, plan.maxResponseBytes, plan.emptyReplyIsObject);
}

}  // namespace

JsonWebRequestWrapper::JsonWebRequestWrapper()
    : _headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}} {}

JsonWebRequestWrapper& JsonWebRequestWrapper::SetBaseUrl(std::string baseUrl) {
    _baseUrl = std::move(baseUrl);
    return *this;
}

// Replaces the value when the name is already present, including the two default headers. Names
// are compared exactly, so "accept" does not match "Accept".
JsonWebRequestWrapper& JsonWebRequestWrapper::AddHeader(std::string name, std::string value) {
    auto it = std::find_if(_headers.begin(), _headers.end(),
                           [&](const auto& header) { return header.first == name; });
    if (it != _headers.end())
        it->second = std::move(value);
    else
        _headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

JsonWebRequestWrapper& JsonWebRequestWrapper::SetMaxResponseBytes(std::size_t bytes) {
    _maxResponseBytes = bytes;
    return *this;
}

JsonWebRequestWrapper& JsonWebRequestWrapper::SetGetTimeout(std::chrono::milliseconds timeout) {
    _getTimeout = timeout;
    return *this;
}

std::string JsonWebRequestWrapper::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes from 0x80 up positive, so c >> 4 is a valid index into kHex. A
    // space (0x20) becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// Expects a path without a query of its own, since the first separator is '?'. Path "find" with q
// = "x y" and n = "1" gives "find?q=x%20y&n=1"; no parameters leave the path as it is.
std::string JsonWebRequestWrapper::AppendQuery(std::string_view path, const QueryParams& queryParams) {
    std::string out(path);
    char separator = '?';
    for (const auto& [name, value] : queryParams) {
        out += separator;
        out += PercentEncode(name);
        out += '=';
        out += PercentEncode(value);
        separator = '&';
    }
    return out;
}

Async::Task<Json::Value> JsonWebRequestWrapper::Get(std::string path,
                                                    std::optional<QueryParams> queryParams) const {
    if (queryParams) path = AppendQuery(path, *queryParams);
    return Send({_baseUrl + path, "GET", _headers, {}, _getTimeout, _maxResponseBytes, false});
}

Async::Task<Json::Value> JsonWebRequestWrapper::Post(std::string path, Json::Value data,
                                                     int timeoutSeconds) const {
    // The timeout comes from the caller, in seconds, and the value set by SetGetTimeout plays no
    // part.
    return Send({_baseUrl + path, "POST", _headers, Json::Dump(data), std::chrono::seconds(timeoutSeconds),
                 _maxResponseBytes, true});
}

}  // namespace QuilloSdk::Core
