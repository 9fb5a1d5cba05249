/*
 * Loads assets once, shares them as containers and releases them when nobody holds them. A request
 * finds the container in the cache, joins a load already running, or starts one that retries with
 * growing delays. Each successful request adds a holder, and each release takes one away.
 * Materials are handled apart: every caller gets its own copy, and each copy stands for one load
 * to give back. Dispose cancels waiting retries and releases whatever is still held.
 */
#include "foundation/services/assets/assets_service.h"

#include <algorithm>

#include "async/completion_source.h"
#include "async/exceptions.h"
#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"

namespace Services::Assets {

AssetsService::AssetsService(std::shared_ptr<Di::Container> diContainer) : _diContainer(diContainer) {}

// The wait doubles with each failure: 1 gives 2 s, 2 gives 4 s, 3 gives 8 s, up to MaxRetryDelay.
// From 6 failures on the maximum is returned without shifting, so a large count cannot overflow.
double AssetsService::RetryDelay(int failures) {
    return failures >= 6 ? MaxRetryDelay : std::min(1 << failures, MaxRetryDelay);
}

Async::Task<std::shared_ptr<Containers::AssetContainerBase>> AssetsService::GetUntypedContainer(
    std::shared_ptr<Engine::AssetReference> reference, Containers::ContainerKind kind,
    Async::CancellationToken cancellationToken) {
    auto self = shared_from_this();
    if (!reference) throw System::ArgumentNullException("GetContainer: the asset reference is null");
    // The key is the object's address, so two reference objects for the same asset are loaded and
    // counted separately.
    const Key key = reference.get();
    if (auto loading = _assetsLoadsMap.find(key); loading != _assetsLoadsMap.end()) {
        // A copy of the task, because the map entry is erased when the load ends, before this wait
        // resumes.
        Async::Task<> inFlight = loading->second;
        co_await inFlight;
    } else if (!_assetsContainersCache.contains(key)) {
        co_await PreloadContainer(reference, kind);
    }
    // Looked at only now: cancelling stops neither the wait nor the load.
    if (cancellationToken.IsCancellationRequested()) co_return nullptr;
    // Looked up after the wait, since Dispose empties the cache.
    auto cached = _assetsContainersCache.find(key);
    if (cached == _assetsContainersCache.end())
        throw System::InvalidOperationException("The assets service was disposed while " +
                                                reference->ToString() + " loaded.");
    // PreloadContainer stores a count of 0, so the first requester makes it 1 and each further one
    // adds 1. A cancelled request returned earlier and holds nothing.
    ++_containersRefsCount[key];
    co_return cached->second;
}

Async::Task<> AssetsService::PreloadContainer(std::shared_ptr<Engine::AssetReference> reference,
                                              Containers::ContainerKind kind) {
    auto self = shared_from_this();
    const Key key = reference.get();
    Async::CompletionSource<> loading;
    // Entered before the first await, so a request made meanwhile joins this load instead of
    // starting another.
    _assetsLoadsMap.insert_or_assign(key, loading.Task());
    for (int attempt = 1;; ++attempt) {
        // Carried out of the handler, because C++ does not allow co_await inside a catch block and
        // the retry has to wait.
        std::exception_ptr failure;
        try {
            co_await kind.load(reference);
            // If the service was disposed during the load, nothing is cached and the asset is
            // released below.
            if (!_disposed) {
                auto container = kind.make(_diContainer, reference);
                // The failure count is shared by all loads: a success of any asset resets the
                // delay, and failures of others lengthen it.
                _exceptionsCount = 0;
                _assetsContainersCache.insert_or_assign(key, std::move(container));
                _containersRefsCount.insert_or_assign(key, 0);
                _assetsLoadsMap.erase(key);
                // Comes after the cache and the count are filled, since the waiters look there as
                // soon as they resume.
                loading.TrySetResult();
                co_return;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // A container that could not be made leaves its asset loaded; the next attempt loads afresh.
        reference->ReleaseAsset();
        if (failure) {
            Engine::Debug::LogError(Engine::Debug::Describe(failure));
            ++_exceptionsCount;
        }
        // Retrying for ever would keep every waiter waiting for good: the last attempt hands the
        // failure over.
        bool stopped = _disposed || attempt >= MaxLoadAttempts;
        // The wait ends early when Dispose cancels the token, which is then treated like a last
        // attempt.
        if (!stopped) {
            try {
                co_await Async::DelaySeconds(RetryDelay(_exceptionsCount), false,
                                             Async::PlayerLoopTiming::Update, _disposeSource.Token());
            } catch (const Async::OperationCanceledException&) {
                stopped = true;
            }
        }
        if (!stopped) continue;
        // Erased before the waiters are told, so a new request starts a fresh load instead of
        // joining the failed one.
        _assetsLoadsMap.erase(key);
        // The first requester awaits this load itself and sees what the other waiters see.
        if (_disposed) {
            loading.TrySetCanceled();
            throw Async::OperationCanceledException();
        }
        // A failure is certain to be set here: an attempt without one either returned above or
        // found the service disposed.
        loading.TrySetException(failure);
        std::rethrow_exception(failure);
    }
}

void AssetsService::ReleaseUntypedContainer(
    const std::shared_ptr<Containers::AssetContainerBase>& container) {
    if (!container) return;
    const auto& reference = container->UntypedReference();
    const Key key = reference.get();
    auto cached = _assetsContainersCache.find(key);
    if (cached == _assetsContainersCache.end()) {
        Engine::Debug::LogError("Cannot find container with provided ref " + reference->ToString());
        return;
    }
    int& holders = _containersRefsCount[key];
    --holders;
    // The asset goes only when the container's own count and the holder count are both zero and no
    // load is running for the key.
    if (container->RefsCount() == 0 && holders == 0 && !_assetsLoadsMap.contains(key)) {
        // The name above refers into the container, so a copy keeps the reference object alive
        // past the erasures.
        auto keep = reference;
        _containersRefsCount.erase(key);
        _assetsContainersCache.erase(cached);
        keep->ReleaseAsset();
    }
}

Async::Task<std::shared_ptr<Engine::Material>> AssetsService::LoadMaterial(std::string id) {
    auto self = shared_from_this();
    Engine::Addressables& assets = Engine::Addressables::RequireCurrent();
    // Remembers which Addressables instance did the load, so the release goes back to that one, or
    // is skipped if it is gone.
    std::weak_ptr<Engine::Addressables> loadedBy = assets.weak_from_this();
    auto source = co_await assets.LoadAssetAsync<Engine::Material>(std::move(id));
    auto copy = std::make_shared<Engine::Material>(*source);
    // Loads that return the same source share an entry: two calls give one entry with two copies.
    auto it = std::find_if(_loadedMaterials.begin(), _loadedMaterials.end(),
                           [&](const LoadedMaterial& loaded) { return loaded.source == source; });
    if (it == _loadedMaterials.end()) it = _loadedMaterials.insert(it, LoadedMaterial{source, loadedBy, {}});
    it->copies.push_back(copy);
    co_return copy;
}

void AssetsService::ReleaseSource(const LoadedMaterial& loaded) {
    if (auto assets = loaded.loadedBy.lock()) assets->Release(loaded.source);
}

void AssetsService::UnloadMaterial(const std::shared_ptr<Engine::Material>& material) {
    for (auto it = _loadedMaterials.begin(); it != _loadedMaterials.end(); ++it) {
        auto copy = std::find(it->copies.begin(), it->copies.end(), material);
        // A material that belongs to no entry falls through the whole loop and is ignored.
        if (copy == it->copies.end()) continue;
        it->copies.erase(copy);
        // Each copy came with a load of its own, so each gives one back.
        ReleaseSource(*it);
        // Done after the release, which still reads the entry. The iterator is invalid afterwards,
        // so the function returns at once.
        if (it->copies.empty()) _loadedMaterials.erase(it);
        return;
    }
}

void AssetsService::Dispose() {
    if (_disposed) return;
    // Set before the cancellation, because a woken retry reads it to tell its waiters "cancelled"
    // rather than "failed".
    _disposed = true;
    _disposeSource.Cancel();
    // One release per copy: a source with three copies was loaded three times and is given back
    // three times.
    for (const auto& loaded : _loadedMaterials)
        for (std::size_t i = 0; i < loaded.copies.size(); ++i) ReleaseSource(loaded);
    // Cached assets are released whatever their holder count, so containers still in use lose
    // their asset here.
    for (const auto& [key, container] : _assetsContainersCache) container->UntypedReference()->ReleaseAsset();
    _loadedMaterials.clear();
    _assetsContainersCache.clear();
    _containersRefsCount.clear();
    _assetsLoadsMap.clear();
}

// nullopt means the asset is not cached; 0 means it is cached but has no holder.
std::optional<int> AssetsService::HoldersOf(const Engine::AssetReference& reference) const {
    auto it = _containersRefsCount.find(&reference);
    if (it == _containersRefsCount.end()) return std::nullopt;
    return it->second;
}

// Also true while a failed load waits for its next attempt, since the entry stays until the load
// ends.
bool AssetsService::IsLoading(const Engine::AssetReference& reference) const {
    return _assetsLoadsMap.contains(&reference);
}

}  // namespace Services::Assets
