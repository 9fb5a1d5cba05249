#pragma once
// What the configuration client keeps in the SDK store: the not-first-launch flag, the variant
// this install is in per experiment, the experiments it left out for good, the variants not yet
// reported to the service, and the last fetched document with its time.
//
// A variant is saved at once when an experiment is entered, before the service hears of it, so
// that a failed report never loses a choice (a new-users-only experiment can be entered on the
// first start only). A stored map that cannot be read is kept aside (Storage::KeepAside), logged
// without its content, and read as empty.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "ads_analytics/quillo/debounce_dispatcher.h"
#include "ads_analytics/quillo/storage.h"
#include "ads_analytics/varrel/resolvers/experiment_memory.h"
#include "ads_analytics/varrel/resolvers/experiments_resolver.h"
#include "json/value.h"

namespace QuilloSdk::Varrel {

class VarrelStorage final : public Resolvers::Experiments::IExperimentMemory {
  public:
    static constexpr std::string_view kIsNotFirstLaunch = "VARREL/INFL";
    static constexpr std::string_view kSavedVariants = "VARREL/SV";
    static constexpr std::string_view kSkippedExperiments = "VARREL/SE";
    static constexpr std::string_view kUnreportedVariants = "VARREL/UV";
    static constexpr std::string_view kFetchCache = "VARREL/FC";
    static constexpr std::string_view kFetchTime = "VARREL/FT";
    static constexpr int kDebounceMs = 500;
    static constexpr const char* kEmptyCacheMessage = "Config cache is empty";

    using VariantMap = std::map<std::int32_t, std::int32_t>;

    explicit VarrelStorage(std::shared_ptr<Core::Utils::Storage> storage);

    // Sets the first-launch flag when the install has never started the client, and loads the maps.
    void Initialize();
    bool IsFirstLaunch() const override { return _isFirstLaunch; }

    // Throws System::InvalidOperationException(kEmptyCacheMessage) without a cached document.
    Json::Value GetFetchCache() const;
    void SaveFetchCache(const Json::Value& fetchedConfig);
    // Unix milliseconds; 0 when missing or unreadable.
    std::int64_t GetFetchTime() const;
    void SaveFetchTime(std::int64_t unixMs);

    std::int32_t GetSavedVariantId(std::int32_t experimentId) const override;
    // Saves the entered variants and marks them unreported, both written at once.
    void SaveEnteredVariants(const Resolvers::Experiments::EnteredExperiments& entered);
    const VariantMap& UnreportedVariants() const { return _unreportedVariants; }
    // Forgets what the service has acknowledged (a variant changed since stays).
    void MarkReported(const VariantMap& reported);

    bool IsExperimentSkipped(std::int32_t experimentId) const override;
    void SetSkippedExperiment(std::int32_t experimentId, bool isSkipped) override;

  private:
    void WriteVariantMap(std::string_view key, const VariantMap& map);

    std::shared_ptr<Core::Utils::Storage> _storage;
    bool _isFirstLaunch = false;
    VariantMap _savedVariants;
    VariantMap _unreportedVariants;
    // On the heap: a debounced write still pending reads it after this store is gone.
    std::shared_ptr<std::map<std::int32_t, bool>> _skippedExperiments =
        std::make_shared<std::map<std::int32_t, bool>>();
    Core::DebounceDispatcher _skippedExperimentsDispatcher{kDebounceMs};
};

}  // namespace QuilloSdk::Varrel
