#pragma once
// The service SDK's client of the maker's event-collection service. Every event and user
// property is queued on the device at once (the queues exist from construction, so calls made
// before Initialize are kept) and counted in the SDK's user properties; a send loop delivers the
// queues in batches, and an item leaves its queue only after the service accepted it.
//
// Batches carry at most MaxBatchItems of each queue. A batch the service refuses for what it
// holds (400, 413, 422) is split in halves and sent again, down to single items; a single item
// refused so is dropped with one log line naming the event (or property) only. Any other
// failure (another status, such as 401 for a wrong token or 5xx, a time-out, no network) keeps
// the items and lengthens the wait: CollectingInterval x (1 + failed batches in a row, at
// most 5). Logs carry event names only: never parameters, values, ids or the token.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/trovix/trovix_api.h"
#include "ads_analytics/trovix/trovix_storage.h"
#include "async/cancellation.h"
#include "di/injection.h"
#include "engine/disposable.h"

namespace QuilloSdk::Trovix {

class Trovix final : public System::IDisposable, public std::enable_shared_from_this<Trovix> {
  public:
    static constexpr int CollectingInterval = 4000;
    static constexpr int MaxErrorsFactor = 5;
    static constexpr std::size_t MaxBatchItems = 200;

    Trovix(std::shared_ptr<Core::Quillo> quillo, std::string apiBaseUrl);

    // Needs Quillo initialised (else logs "Trovix require QuilloSdk initialization" and stays
    // idle); queues "__last_session__" and starts the send loop.
    void Initialize();
    void TrackEvent(const std::string& eventName, Json::Value eventParams);
    void SetUserProperty(const std::string& propName, Json::Value propValue);
    static std::int64_t GetTimestamp();

    // One batch of each queue; resolves to whether every send succeeded (nothing to send counts).
    Async::Task<bool> CollectData();
    void StopDataCollecting() { _collectingRunning = false; }
    void Dispose() override;

    const TrovixStorage& Storage() const { return _storage; }
    int CollectingErrorsCounter() const { return _collectingErrorsCounter; }
    bool IsCollecting() const { return _collectingRunning; }
    // How long the loop waits after the batch it just sent.
    int NextWaitMs() const;
    int BatchesStarted() const { return _batchesStarted; }
    // Whether a reply with this status refuses the items themselves, so that sending them again
    // can never succeed.
    static bool RefusesItems(long status) { return status == 400 || status == 413 || status == 422; }

  private:
    enum class Outcome { Sent, Failed };
    template <class T>
    struct Batch {
        std::vector<std::string> keys;
        std::vector<T> items;
    };

    Async::Task<> RunDataCollecting();
    // Sends the batch, splitting it on a 4xx; resolves to Failed on the first other failure.
    template <class T>
    Async::Task<Outcome> Send(Batch<T> batch);
    template <class T>
    static Batch<T> TakeBatch(const TrovixQueue<T>& queue);

    std::shared_ptr<Core::Quillo> _quillo;
    std::string _apiBaseUrl;
    TrovixStorage _storage;
    std::optional<TrovixApi> _api;
    bool _collectingRunning = false;
    int _collectingErrorsCounter = 0;
    bool _backlog = false;
    int _batchesStarted = 0;
    Async::CancellationTokenSource _lifetime;
};

}  // namespace QuilloSdk::Trovix
