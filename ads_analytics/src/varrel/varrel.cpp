/*
 * Fetches the remote configuration, activates it for the current user and reports the experiment
 * variants entered. Initialize must succeed first, as it creates the storage and the service
 * client the rest relies on. FetchConfig fills the stored cache, and Activate works only from that
 * cache, so a fetch changes nothing until the next activation. Newly entered variants are saved as
 * unreported, and a background loop sends them until none is left.
 */
#include "ads_analytics/varrel/varrel.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "ads_analytics/quillo/json_web_request_wrapper.h"
#include "ads_analytics/varrel/activation.h"
#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "json/exceptions.h"

namespace QuilloSdk::Varrel {

Varrel::Varrel(std::shared_ptr<Core::Quillo> quillo, std::string serviceUrl,
               Resolvers::Experiments::ExperimentDraws draws, std::chrono::milliseconds configTimeout)
    : _quillo(std::move(quillo)),
      _serviceUrl(std::move(serviceUrl)),
      _draws(std::move(draws)),
      _configTimeout(configTimeout) {
    if (!_quillo) throw System::ArgumentNullException("Varrel needs the service SDK");
}

void Varrel::Initialize() {
    // Nothing is set up on this path, so Initialize can be called again once the SDK is ready.
    if (!_quillo->IsInitialized()) {
        Engine::Debug::LogError(kNotInitializedMessage);
        return;
    }
    // The storage doubles as the "initialised" mark, which makes a repeated call harmless.
    if (_storage) return;
    _storage = std::make_unique<VarrelStorage>(_quillo->Storage());
    _storage->Initialize();
    _api = std::make_unique<VarrelApi>(_serviceUrl, _quillo->Token(), _configTimeout);
}

// Fetching and activating need what Initialize sets up; without it they fail as a missing cache would.
void Varrel::RequireInitialized() const {
    if (!_storage) throw System::InvalidOperationException(kNotInitializedMessage);
}

Async::Task<Json::Value> Varrel::FetchConfig(int cacheDuration) {
    // Keeps the object alive while the coroutine is suspended; it must therefore be owned by a
    // shared_ptr.
    auto self = shared_from_this();
    RequireInitialized();
    const std::int64_t now = Engine::WallClock::UtcNow().ToUnixTimeMilliseconds();
    // Whole seconds, rounded toward zero: with a cacheDuration of 60, a cache 60.9 seconds old has
    // age 60 and is still used. A missing fetch time reads as 0, which makes the age huge.
    const std::int64_t age = (now - _storage->GetFetchTime()) / 1000;
    // A fetch time ahead of now (the clock was set back) would keep the cache fresh for as long.
    if (age >= 0 && age <= cacheDuration) {
        try {
            co_return _storage->GetFetchCache();
        } catch (const Json::JsonException&) {
            // A cache that cannot be read is no cache: ask the service.
            Engine::Debug::LogError("The cached configuration cannot be read; fetching it again");
        }
    }
    try {
        Json::Value document = co_await _api->FetchConfig();
        // The document is stored before its time, so a fresh time is never written for a document
        // that was not saved.
        _storage->SaveFetchCache(document);
        _storage->SaveFetchTime(Engine::WallClock::UtcNow().ToUnixTimeMilliseconds());
        co_return document;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(error.what());
    }
    // After a failed request the old cache is better than nothing, whatever its age. With no cache
    // either, this throws.
    co_return _storage->GetFetchCache();
}

TargetingContext Varrel::MakeTargetingContext(Core::DeviceProps& deviceProps,
                                              const Core::UserProps& userProps) {
    TargetingContext context;
    context.properties = deviceProps.GetPropsDictionary();
    // User properties come second and replace device properties of the same name.
    for (const auto& [name, value] : userProps.UserProperties().items()) context.properties[name] = value;
    // Counters that are not whole numbers, such as 2.5, are left out of the context.
    for (const auto& [name, count] : userProps.EventCounters().items())
        if (count.is_number_integer()) context.eventCounters.emplace(name, count.get<std::int64_t>());
    return context;
}

Async::Task<std::shared_ptr<VarrelConfig>> Varrel::Activate() {
    auto self = shared_from_this();
    RequireInitialized();
    const Json::Value document = _storage->GetFetchCache();
    Activation activation = ActivateDocument(
        document, MakeTargetingContext(_quillo->DeviceProps(), _quillo->UserProps()), *_storage, _draws);
    // Saved before the reporting starts, since the loop reads the unreported variants from the
    // storage.
    _storage->SaveEnteredVariants(activation.entered);
    // One loop at a time is enough: a running one looks at the storage again after each round and
    // picks up what was added meanwhile.
    if (!_storage->UnreportedVariants().empty() && (!_reporting || _reporting->IsCompleted())) {
        _reporting = ReportUnreported();
        _reporting->Forget();
    }
    co_return activation.config;
}

// Until the service has every unreported variant, with a doubling pause after each failure. A
// refusal (4xx) is not sent again in this run; the next start tries once more.
Async::Task<> Varrel::ReportUnreported() {
    auto self = shared_from_this();
    std::chrono::seconds pause = kFirstReportRetry;
    while (!_storage->UnreportedVariants().empty()) {
        // A copy, because another activation may change the stored map while the request is under
        // way.
        const VarrelStorage::VariantMap sending = _storage->UnreportedVariants();
        try {
            co_await _api->PushSelectedVariants(sending, _quillo->DeviceProps());
            _storage->MarkReported(sending);
            continue;
        } catch (const Core::WebRequestException& error) {
            Engine::Debug::LogError(error.what());
            if (error.IsClientError()) co_return;
        } catch (const std::exception& error) {
            Engine::Debug::LogError(error.what());
        }
        // The wait stands after the handlers because co_await is not allowed inside a catch block.
        co_await Async::Delay(pause, true);
        pause = std::min(pause * 2, std::chrono::seconds(kLastReportRetry));
    }
}

}  // namespace QuilloSdk::Varrel
