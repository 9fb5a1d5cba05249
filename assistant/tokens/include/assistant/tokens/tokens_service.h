#pragma once
// The token economy. Two saved containers, free and purchased; the free one is set back to the
// daily allowance at each local midnight of the network time, checked by a loop that lives from
// Bootstrap until Dispose. The loop waits in unscaled loop time, at most MaxWait at a time, so
// neither a paused game (time scale 0) nor a night in the background holds the restoration back
// for long; a failed round is logged and the next one comes RetryDelay later. A stored date more
// than a day ahead (taken from a clock that ran ahead) is taken again from the network time.
#include <chrono>
#include <cstdint>
#include <memory>

#include "assistant/tokens/i_tokens_service.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "engine/datetime.h"
#include "engine/disposable.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/ntp/i_ntp_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/utils/events.h"
#include "orders/i_levels_rewards_service.h"
#include "profile/saving/i_saving_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace Services::Tokens {

class TokensService final : public ITokensService,
                            public System::IDisposable,
                            public std::enable_shared_from_this<TokensService> {
  public:
    using Interfaces = Di::Interfaces<ITokensService>;
    using Inject =
        Di::Args<Ntp::INtpService, RemoteConfig::IRemoteConfigService, SavingService::ISavingService,
                 Analytics::IAnalyticsService, Game::Services::LevelsRewards::ILevelsRewardsService,
                 Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::RootScreens>>;

    static constexpr std::chrono::seconds MaxWait{60};
    static constexpr std::chrono::seconds RetryDelay{60};
    // The reward kind that the rewards queue applies as free tokens.
    static constexpr char FreeTokensRewardType[] = "FreeTokens";

    TokensService(std::shared_ptr<Ntp::INtpService> ntpService,
                  std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                  std::shared_ptr<SavingService::ISavingService> savingService,
                  std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                  std::shared_ptr<Game::Services::LevelsRewards::ILevelsRewardsService> levelsRewardsService,
                  std::shared_ptr<Zorbin::Navigation::StackNavigator> rootNavigator);
    ~TokensService() override;

    Utils::Events::Event<TokensUpdateData>& TokenUpdate() override { return _tokenUpdate; }
    Async::Task<System::TimeSpan> GetRestorationTimeLeft() override;
    Async::Task<> RewardForVideo() override;
    void SetUnlimitedTokens(bool result) override;
    System::DateTime RestorationTime() override;
    std::int32_t GetTokens() override;
    void AddTokens(TokenType type, std::int32_t value, TokensUpdateReason reason) override;
    void SetTokens(TokenType type, std::int32_t value) override;
    bool UnlimitedTokens() override { return _unlimitedTokens; }
    // A cost below 0 or above what one answer can cost is refused with a log line: it would
    // raise the balance or wipe it.
    void SpendTokens(std::int32_t tokens) override;
    Async::Task<> Bootstrap() override;
    bool IsAvailable() override;
    std::int32_t VideoReward() override { return _videoReward; }

    // Restores the free tokens when the stored restoration has come.
    Async::Task<> CheckTimer();
    // Ends the restoration loop.
    void Dispose() override;

  private:
    Async::Task<> RestorationLoop(Async::CancellationToken token);
    SavingService::ISaveContainer<std::int32_t>& Container(TokenType type);
    void RaiseUpdate(TokensUpdateReason reason);
    void RequireStarted() const;

    std::shared_ptr<Ntp::INtpService> _ntpService;
    std::shared_ptr<RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<SavingService::ISavingService> _savingService;
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Game::Services::LevelsRewards::ILevelsRewardsService> _levelsRewardsService;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _rootNavigator;

    std::int32_t _dailyAllowance = 0;
    std::int32_t _videoReward = 0;
    bool _spendFreeFirst = true;
    bool _unlimitedTokens = false;

    std::shared_ptr<SavingService::ISaveContainer<std::int32_t>> _freeTokens;
    std::shared_ptr<SavingService::ISaveContainer<std::int32_t>> _purchasedTokens;
    std::shared_ptr<SavingService::ISaveContainer<std::int32_t>> _totalSpent;
    std::shared_ptr<SavingService::ISaveContainer<std::int32_t>> _spentInDay;
    std::shared_ptr<SavingService::ISaveContainer<System::DateTime>> _resetDate;

    Utils::Events::InvokableEvent<TokensUpdateData> _tokenUpdate;
    Async::CancellationTokenSource _disposeSource;
};

}  // namespace Services::Tokens
