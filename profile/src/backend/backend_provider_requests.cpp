// The backend's calls as they go over the wire.
#include <utility>

#include "engine/log.h"
#include "json/exceptions.h"
#include "profile/backend/backend_provider.h"
#include "profile/backend/backend_request_exception.h"
#include "time_limit.h"

namespace Game::BackendPlatform {

// Accepts 1 to MaxTokenLength bytes, each from 0x21 to 0x7E. A space, a line break, a control
// character or a non-ASCII byte refuses the whole text, so "abc\n" is no token; the text later
// travels as a header value, where a line break would not fit.
bool BackendProvider::IsWellFormedToken(std::string_view text) {
    if (text.empty() || text.size() > MaxTokenLength) return false;
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

// Tells only that a token is stored, not that the backend accepts it; a refusal shows later as a
// failed request.
bool BackendProvider::IsAuthenticated() {
    return !BackendAuthToken().empty();
}

Async::Task<Engine::Net::WebRequestResult> BackendProvider::MakeRequest(std::string url, std::string method,
                                                                        std::string body,
                                                                        std::string contentType,
                                                                        std::string accept,
                                                                        std::string authorization) {
    return SendRequest(std::move(url), std::move(method), std::move(body), std::move(contentType),
                       std::move(accept), std::move(authorization), _timeLimits.Request);
}

Async::Task<Engine::Net::WebRequestResult> BackendProvider::SendRequest(
    std::string url, std::string method, std::string body, std::string contentType, std::string accept,
    std::string authorization, std::chrono::milliseconds limit) {
    // Holds the provider until the reply has come, since the coroutine uses its members. The
    // provider must therefore be owned by a shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    // The body is never logged: it carries the profile or the auth document.
    Engine::Debug::Log("[Backend] request");
    Engine::Debug::Log("[Backend] " + url);
    Engine::Debug::Log("[Backend] " + method);

    // The address is passed without a move because the errors below still quote it after the wait.
    Engine::Net::WebRequest request(url, method);
    // An empty argument means "leave it out": no body is set, and none of the three headers is
    // sent with an empty value.
    if (!body.empty()) request.SetBody(std::move(body));
    if (!authorization.empty()) request.SetRequestHeader("Authorization", std::move(authorization));
    if (!contentType.empty()) request.SetRequestHeader("Content-Type", std::move(contentType));
    if (!accept.empty()) request.SetRequestHeader("Accept", std::move(accept));
    request.SetTimeout(limit);
    auto result = co_await request.Send(_lifetime.Token());
    // Tested before the general failure, so a time-out is reported with status 0, no reply text
    // and the limit that ran out.
    if (result.timedOut)
        throw BackendRequestException(url, 0, {}, "no reply within " + std::to_string(limit.count()) + " ms");
    // The status and the reply travel in the exception, which lets a caller tell a refused token
    // (401) from other failures.
    if (!result.IsSuccess())
        throw BackendRequestException(url, result.responseCode, result.text, result.error);
    co_return result;
}

// Fetches and checks a token but does not store it, so the caller can decide whether it is still
// wanted when it arrives.
Async::Task<std::string> BackendProvider::RequestToken() {
    auto self = shared_from_this();
    std::string url = Api().RegisterUrl();
    auto reply = co_await SendRequest(url, "GET", {}, {}, {}, {}, _timeLimits.Registration);
    // Whatever else came back is not quoted: it may be a token in a form we do not take.
    if (!IsWellFormedToken(reply.text))
        throw BackendRequestException(url, reply.responseCode, {}, "the registration reply is not a token");
    co_return reply.text;
}

Async::Task<std::string> BackendProvider::Register() {
    auto self = shared_from_this();
    std::string token = co_await RequestToken();
    SetBackendAuthToken(token);
    co_return token;
}

// Takes everything by value: the callback that calls it is a plain lambda, and its captures may be
// gone before this coroutine ends, while parameters live in the coroutine's own frame.
Async::Task<Engine::Net::WebRequestResult> BackendProvider::SendAuthDocumentIfCurrent(
    std::shared_ptr<BackendProvider> self, std::string url, std::string body,
    Async::CancellationToken token) {
    // A provider that answers after its time limit finds the attempt given up: nothing is sent.
    token.ThrowIfCancellationRequested();
    co_return co_await self->MakeRequest(std::move(url), "POST", std::move(body),
                                         std::string(ContentTypeJson), std::string(ContentTypeAll),
                                         self->BackendAuthToken());
}

Async::Task<Engine::Net::WebRequestResult> BackendProvider::SendAuthDocument(std::string url) {
    auto self = shared_from_this();
    // Linked to the provider's lifetime, so the attempt ends either at teardown or on its own,
    // without cancelling other calls.
    auto attempt = Async::CancellationTokenSource::CreateLinkedTokenSource(_lifetime.Token());
    auto sent =
        _socialProvider->ProcessWithServeAuthData([self, url, token = attempt.Token()](std::string body) {
            return SendAuthDocumentIfCurrent(self, url, std::move(body), token);
        });
    // The limit covers both stages, the sign-in and the request sent from within the callback: 30
    // s and 10 s, for example, would give 40 s.
    co_return co_await Detail::WithTimeLimit(std::move(sent), _timeLimits.SignIn + _timeLimits.Request,
                                             "The sign-in provider", attempt);
}

Async::Task<std::optional<Json::Value>> BackendProvider::GetPlatformData() {
    auto self = shared_from_this();
    auto reply = co_await SendAuthDocument(Api().PlatformDataUrl());
    // A failed request has already thrown, so no value here means the call succeeded but brought
    // no profile. Text that is no JSON, or no object, throws instead.
    if (reply.responseCode != 200 || reply.text.empty()) co_return std::nullopt;
    Json::Value document = Json::Parse(reply.text);
    if (!document.is_object())
        throw Json::TypeMismatchException("[Backend] the platform profile is a JSON " +
                                          std::string(Json::KindName(document)) + ", not an object");
    co_return document;
}

Async::Task<bool> BackendProvider::RestoreProfile() {
    auto self = shared_from_this();
    auto remote = co_await GetPlatformData();
    if (!remote) co_return false;
    // Reached only with a whole document, so a failed fetch leaves the current one as it was. Only
    // memory changes here; the device copy is not written.
    _userData = std::move(*remote);
    co_return true;
}

Async::Task<std::string> BackendProvider::BindSocialPlatform() {
    auto self = shared_from_this();
    auto reply = co_await SendAuthDocument(Api().BindUrl());
    co_return reply.text;
}

Async::Task<Json::Value> BackendProvider::UploadProfile(std::string token) {
    auto self = shared_from_this();
    std::string url = Api().DataUrl();
    // The document is turned into text before the wait, so changes made while the upload is under
    // way are not part of it.
    auto reply =
        co_await MakeRequest(url, "POST", Json::Dump(_userData, Json::Format::Indented),
                             std::string(ContentTypeJson), std::string(ContentTypeAll), std::move(token));
    Json::Value document = Json::Parse(reply.text);
    if (!document.is_object())
        throw Json::TypeMismatchException("[Backend] the upload's reply is a JSON " +
                                          std::string(Json::KindName(document)) + ", not an object");
    co_return document;
}

Async::Task<Json::Value> BackendProvider::Save() {
    auto self = shared_from_this();
    StampUpdateTime();
    // Written before the token is looked at, so a device without an account still keeps its
    // profile. If this throws, nothing is uploaded either.
    SetCachedProfile(_userData);
    std::string token = BackendAuthToken();
    if (token.empty()) {
        Engine::Debug::LogError("Could not save remote data without authentication");
        // A missing token is no exception: the caller gets the local document in place of the
        // backend's reply.
        co_return _userData;
    }
    co_return co_await UploadProfile(std::move(token));
}

}  // namespace Game::BackendPlatform
