#pragma once
// The event-collection client on a virtual loop, over an initialised SDK, against a collector
// at `collectorUrl` (the stand-in or a scripted loopback peer).
#include <memory>
#include <string>

#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/trovix/trovix.h"
#include "quillo_test_support.h"
#include "testing_peers/run_until_settled.h"

namespace QuilloTesting {

inline constexpr const char* kSdkToken = "sdk-token-0123";

struct TrovixWorld : SdkWorld {
    std::shared_ptr<QuilloSdk::Core::Quillo> quillo;
    std::shared_ptr<QuilloSdk::Trovix::Trovix> trovix;

    // The geolocation lookup goes to a closed port: it fails at once and is not what is tested.
    explicit TrovixWorld(const std::string& collectorUrl, bool initialiseSdk = true) {
        quillo = std::make_shared<QuilloSdk::Core::Quillo>(preferences, FixedPlatform("ad-id"),
                                                           "http://127.0.0.1:1/");
        if (initialiseSdk) Engine::Testing::AwaitResult(loop, quillo->Initialize(kSdkToken));
        trovix = std::make_shared<QuilloSdk::Trovix::Trovix>(quillo, collectorUrl);
    }
    ~TrovixWorld() { trovix->Dispose(); }

    void RunUntil(const std::function<bool()>& condition) {
        Engine::Testing::RunUntilSettled(loop, condition);
    }
    // Runs until the batch after the `count`th one has started, i.e. the `count`th has ended.
    void RunBatches(int count) {
        const int target = trovix->BatchesStarted() + count;
        RunUntil([&] { return trovix->BatchesStarted() >= target; });
    }
};

}  // namespace QuilloTesting
