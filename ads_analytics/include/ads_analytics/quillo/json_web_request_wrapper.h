#pragma once
// A small JSON-over-HTTP client: a base address put in front of every path, default headers
// ("Content-Type" and "Accept" JSON, then those added), GET and POST, replies read as JSON
// objects. Every outcome but success is a WebRequestException; nothing here retries or logs.
//
// Bounds: reply bodies stop at MaxResponseBytes (1 MB unless set; a longer one fails the call)
// and every request ends within real time (GET after GetTimeout, POST after its own time-out),
// so that no caller, the start-up included, can hang on a server.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "async/task.h"
#include "engine/exceptions.h"
#include "engine/net/web_request.h"
#include "json/value.h"

namespace QuilloSdk::Core {

// A request that did not succeed; the message is the request's error text.
class WebRequestException : public System::Exception {
  public:
    WebRequestException(Engine::Net::RequestResult result, long responseCode, const std::string& message)
        : System::Exception(message), _result(result), _responseCode(responseCode) {}

    Engine::Net::RequestResult Result() const { return _result; }
    // 0 when no status arrived.
    long ResponseCode() const { return _responseCode; }
    // The server refused the request itself (400 to 499): sending it again cannot help.
    bool IsClientError() const { return _responseCode >= 400 && _responseCode < 500; }

  private:
    Engine::Net::RequestResult _result;
    long _responseCode;
};

class JsonWebRequestWrapper {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // Name and value pairs in the order they go out.
    using QueryParams = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::size_t DefaultMaxResponseBytes = 1024 * 1024;
    static constexpr std::chrono::milliseconds DefaultGetTimeout{10'000};

    JsonWebRequestWrapper();

    JsonWebRequestWrapper& SetBaseUrl(std::string baseUrl);
    // A name added again replaces its value in place.
    JsonWebRequestWrapper& AddHeader(std::string name, std::string value);
    JsonWebRequestWrapper& SetMaxResponseBytes(std::size_t bytes);
    JsonWebRequestWrapper& SetGetTimeout(std::chrono::milliseconds timeout);

    const std::string& BaseUrl() const { return _baseUrl; }
    const Headers& DefaultHeaders() const { return _headers; }

    // The reply must be a JSON object (an empty body is a parse error).
    Async::Task<Json::Value> Get(std::string path,
                                 std::optional<QueryParams> queryParams = std::nullopt) const;
    // Sends the compact JSON text of `data`; an empty reply gives an empty object.
    Async::Task<Json::Value> Post(std::string path, Json::Value data, int timeoutSeconds) const;

    // The path with "?" and the percent-encoded "name=value" pairs joined by "&" (no "?" for
    // none).
    static std::string AppendQuery(std::string_view path, const QueryParams& queryParams);
    // RFC 3986: letters, digits and "-._~" stay, every other byte becomes %XX.
    static std::string PercentEncode(std::string_view text);

  private:
    std::string _baseUrl;
    Headers _headers;
    std::size_t _maxResponseBytes = DefaultMaxResponseBytes;
    std::chrono::milliseconds _getTimeout = DefaultGetTimeout;
};

}  // namespace QuilloSdk::Core
