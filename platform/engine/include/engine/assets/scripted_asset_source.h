#pragma once
// An asset source for tests: per asset (by address or GUID) it can give a prepared object, fail a
// number of loads, take a given time or wait until released. Anything not scripted goes to the
// inner source. Every load ends in a later frame.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "async/completion_source.h"
#include "engine/assets/asset_source.h"

namespace Engine {

class ScriptedAssetSource final : public IAssetSource {
  public:
    // Without an inner source, loads of assets nothing was provided for fail.
    explicit ScriptedAssetSource(std::shared_ptr<IAssetSource> inner = nullptr);

    void Provide(std::string key, AnyAsset asset);
    // The next `times` loads fail with `message`; a negative count fails every load from now on.
    void FailNext(std::string key, int times, std::string message = "Scripted load failure");
    // Loads take `seconds` of scaled time.
    void SetDelay(std::string key, double seconds);
    // Loads wait until Resume.
    void Hold(std::string key);
    void Resume(const std::string& key);

    // Loads that reached this source for the asset with this address.
    int LoadCount(std::string_view key) const;

    Async::Task<AnyAsset> Load(AssetLocation location) override;

  private:
    struct Script {
        AnyAsset asset;
        int failures = 0;
        std::string message;
        double delay = 0;
        std::optional<Async::CompletionSource<>> hold;
        int loads = 0;
    };

    std::shared_ptr<IAssetSource> _inner;
    std::map<std::string, Script, std::less<>> _scripts;
};

}  // namespace Engine
