/*
 * Serves assets by script: each key can have a ready asset, a number of failures, a delay and a
 * hold, and a load with neither asset nor failure goes to the inner source. Load gathers the
 * scripts into a ScriptedLoad at once and Run plays it out later, so script changes do not reach a
 * load already started, except that Resume opens the gate it waits on.
 */
#include "engine/assets/scripted_asset_source.h"

#include <algorithm>

#include "async/waits.h"
#include "engine/exceptions.h"

namespace Engine {

namespace {

// What one load was scripted to do, taken when it started.
struct ScriptedLoad {
    AnyAsset asset;
    std::optional<std::string> failure;
    double delay = 0;
    std::optional<Async::Task<>> gate;
    std::shared_ptr<IAssetSource> inner;
};

// Both parameters are taken by value so that they live in the coroutine frame across the waits. A
// scripted failure wins over a provided asset.
Async::Task<AnyAsset> Run(ScriptedLoad load, AssetLocation location) {
    if (load.gate) co_await *load.gate;
    if (load.delay > 0)
        co_await Async::DelaySeconds(load.delay);
    else
        co_await Async::NextFrame();
    if (load.failure) throw System::InvalidOperationException(*load.failure);
    if (load.asset) co_return load.asset;
    if (!load.inner)
        throw System::InvalidOperationException("No asset is provided for '" + location.entry.address + "'.");
    co_return co_await load.inner->Load(std::move(location));
}

}  // namespace

ScriptedAssetSource::ScriptedAssetSource(std::shared_ptr<IAssetSource> inner) : _inner(std::move(inner)) {}

void ScriptedAssetSource::Provide(std::string key, AnyAsset asset) {
    _scripts[std::move(key)].asset = std::move(asset);
}

void ScriptedAssetSource::FailNext(std::string key, int times, std::string message) {
    auto& script = _scripts[std::move(key)];
    // A positive count is used up load by load, a negative one is never counted down and so fails
    // every load, and zero ends the failures.
    script.failures = times;
    script.message = std::move(message);
}

void ScriptedAssetSource::SetDelay(std::string key, double seconds) {
    _scripts[std::move(key)].delay = seconds;
}

void ScriptedAssetSource::Hold(std::string key) {
    auto& script = _scripts[std::move(key)];
    if (!script.hold) script.hold.emplace();
}

void ScriptedAssetSource::Resume(const std::string& key) {
    auto it = _scripts.find(key);
    if (it == _scripts.end() || !it->second.hold) return;
    // The hold is taken out of the script first, so code that runs from TrySetResult finds the key
    // released and can hold it anew.
    auto hold = std::move(*it->second.hold);
    it->second.hold.reset();
    hold.TrySetResult();
}

int ScriptedAssetSource::LoadCount(std::string_view key) const {
    auto it = _scripts.find(key);
    return it == _scripts.end() ? 0 : it->second.loads;
}

Async::Task<AnyAsset> ScriptedAssetSource::Load(AssetLocation location) {
    // Counted under the address; scripted under the address, the GUID or both.
    ++_scripts[location.entry.address].loads;
    ScriptedLoad load{{}, std::nullopt, 0, std::nullopt, _inner};
    // The address comes first, so its asset, failure and gate win over those of the GUID, while
    // the longer delay counts: 0.5 and 2 seconds give 2. If both keys have failures left, only the
    // address's count goes down.
    for (const std::string* key : {&location.entry.address, &location.entry.guid}) {
        auto it = _scripts.find(*key);
        if (it == _scripts.end()) continue;
        Script& script = it->second;
        if (!load.asset) load.asset = script.asset;
        if (script.failures != 0 && !load.failure) {
            load.failure = script.message;
            if (script.failures > 0) --script.failures;
        }
        load.delay = std::max(load.delay, script.delay);
        if (script.hold && !load.gate) load.gate = script.hold->Task();
    }
    return Run(std::move(load), std::move(location));
}

}  // namespace Engine
