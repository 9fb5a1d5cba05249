/*
 * Keeps the token balance in saved containers and tells listeners when it changes. Bootstrap reads
 * the remote amounts, opens the counts and, once network time has arrived, the reset date, then
 * starts a loop that sleeps towards that date and lets CheckTimer decide what is due. The reset
 * date is opened last and so doubles as the mark of a started service. Sums are made in 64 bits
 * and brought back into range by one helper.
 */
#include "assistant/tokens/tokens_service.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "assistant/relay/relay_json.h"
#include "assistant/tokens/restoration_date.h"
#include "async/exceptions.h"
#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "orders/presenter_screen.h"

namespace Services::Tokens {

namespace {

// These names tie the code to saved profiles: under a changed key, the package would open with its
// initial value and the stored count would be left behind.
constexpr char kFreeTokensKey[] = "ASSISTANT/FREE_TOKENS";
constexpr char kPurchasedTokensKey[] = "ASSISTANT/PAYED_TOKENS";
constexpr char kTotalSpentKey[] = "ASSISTANT/TOTAL_TOKEN_SPENT";
constexpr char kSpentInDayKey[] = "ASSISTANT/TOKEN_SPENT_IN_DAY";
constexpr char kResetDateKey[] = "ASSISTANT/TOKEN_RESET_DATE";

constexpr std::int32_t kDefaultDailyAllowance = 90000;
constexpr std::int32_t kDefaultVideoReward = 888;
// From any moment to the next local midnight, a day with the clocks put back included.
constexpr System::TimeSpan kLongestDay = System::TimeSpan::FromHours(25);

// Counts saturate instead of overflowing, and a count read back below 0 counts as 0.
std::int32_t ToCount(std::int64_t value) {
    // Callers must add in 64 bits before calling, since clamping cannot undo an overflow:
    // 2147483600 + 100 becomes 2147483647 here.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t RemoteCount(RemoteConfig::IRemoteConfigService& remoteConfig, const std::string& key,
                         std::int32_t fallback) {
    auto value = remoteConfig.GetValue(key);
    // The fallback stands in only for an absent value; a remote 0 is kept, and a negative number
    // becomes 0.
    return value.HasValue() ? ToCount(value.LongValue()) : fallback;
}

template <class T>
std::shared_ptr<SavingService::ISaveContainer<T>> OpenPackage(SavingService::ISavingService& saving,
                                                              const std::string& key, T initialValue) {
    auto container = saving.GetPackage<T>(key, std::move(initialValue));
    if (!container)
        throw System::InvalidOperationException("The package \"" + key +
                                                "\" is held with another value type");
    return container;
}

// Out of line: inlined into SpendTokens, GCC 12 takes the value's unused text alternative for
// uninitialised.
[[gnu::noinline]] void ReportTotalSpent(Analytics::IAnalyticsService& analytics, std::int32_t total) {
    analytics.SetUserProperty("totalTokenSend", total);
}

}  // namespace

TokensService::TokensService(
    std::shared_ptr<Ntp::INtpService> ntpService,
    std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
    std::shared_ptr<SavingService::ISavingService> savingService,
    std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<Game::Services::LevelsRewards::ILevelsRewardsService> levelsRewardsService,
    std::shared_ptr<Zorbin::Navigation::StackNavigator> rootNavigator)
    : _ntpService(std::move(ntpService)),
      _remoteConfigService(std::move(remoteConfigService)),
      _savingService(std::move(savingService)),
      _analyticsService(std::move(analyticsService)),
      _levelsRewardsService(std::move(levelsRewardsService)),
      _rootNavigator(std::move(rootNavigator)) {
    // The checks read the members because the parameters have been moved from. The navigator is
    // not checked: without it, RewardForVideo queues the reward and returns.
    if (!_ntpService) throw System::ArgumentNullException("TokensService needs network time");
    if (!_remoteConfigService)
        throw System::ArgumentNullException("TokensService needs remote configuration");
    if (!_savingService) throw System::ArgumentNullException("TokensService needs the save packages");
    if (!_analyticsService) throw System::ArgumentNullException("TokensService needs analytics");
    if (!_levelsRewardsService) throw System::ArgumentNullException("TokensService needs the rewards queue");
}

TokensService::~TokensService() {
    Dispose();
}

void TokensService::Dispose() {
    // The guard lets an owner call Dispose and the destructor call it again.
    if (!_disposeSource.IsCancellationRequested()) _disposeSource.Cancel();
}

Async::Task<> TokensService::Bootstrap() {
    // Keeps the service alive across the wait for network time; the service must therefore be
    // owned by a shared_ptr.
    auto self = shared_from_this();
    // The remote amounts are read once, so a later change counts from the next Bootstrap.
    _dailyAllowance = RemoteCount(*_remoteConfigService, "dailyTokensAllowance", kDefaultDailyAllowance);
    _videoReward = RemoteCount(*_remoteConfigService, "rewardedVideoTokensAmount", kDefaultVideoReward);
    auto spendFreeFirst = _remoteConfigService->GetValue("spendFreeFirst");
    // Free tokens go first unless the remote value exists and is false.
    _spendFreeFirst = !spendFreeFirst.HasValue() || spendFreeFirst.BoolValue();

    _totalSpent = OpenPackage<std::int32_t>(*_savingService, kTotalSpentKey, 0);
    _spentInDay = OpenPackage<std::int32_t>(*_savingService, kSpentInDayKey, 0);
    // A new profile starts with a full day's allowance.
    _freeTokens = OpenPackage<std::int32_t>(*_savingService, kFreeTokensKey, _dailyAllowance);
    _purchasedTokens = OpenPackage<std::int32_t>(*_savingService, kPurchasedTokensKey, 0);

    auto now = co_await _ntpService->GetNtpTime();
    // The computed date serves a new profile only. A stored date stays even when it has passed,
    // which is how the loop notices midnights missed while the app was closed.
    _resetDate = OpenPackage<System::DateTime>(*_savingService, kResetDateKey, NextRestorationAfter(now));

    RestorationLoop(_disposeSource.Token()).Forget();
    RaiseUpdate(TokensUpdateReason::Initial);
    Engine::Debug::Log("[Tokens] current tokens " + std::to_string(GetTokens()));
}

Async::Task<> TokensService::RestorationLoop(Async::CancellationToken token) {
    // The running loop holds the service, so letting go of other references does not end it;
    // Dispose does.
    auto self = shared_from_this();
    while (!token.IsCancellationRequested()) {
        // C++ allows no co_await inside a catch block, so the flag carries the failure out to the
        // delay below.
        bool failed = false;
        try {
            auto left = co_await GetRestorationTimeLeft();
            if (left > System::TimeSpan()) {
                // With five hours left this sleeps 60 s, CheckTimer finds nothing due, and the
                // next round reads the clock again; with 30 s left it sleeps 30 s.
                auto wait = std::min<std::chrono::duration<double>>(
                    std::chrono::duration<double>(left.TotalSeconds()), MaxWait);
                co_await Async::Delay(wait, true, Async::PlayerLoopTiming::Update, token);
            }
            co_await CheckTimer();
        } catch (const Async::OperationCanceledException&) {
            // Cancelling the wait is the normal end of the loop, so it is neither logged nor
            // retried.
            co_return;
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
            failed = true;
        }
        if (failed) co_await Async::Delay(RetryDelay, true, Async::PlayerLoopTiming::Update, token);
    }
}

Async::Task<System::TimeSpan> TokensService::GetRestorationTimeLeft() {
    auto self = shared_from_this();
    RequireStarted();
    auto now = co_await _ntpService->GetNtpTime();
    // Negative once the stored moment has passed; the loop then skips its wait.
    co_return TimeUntil(_resetDate->Item(), now);
}

Async::Task<> TokensService::CheckTimer() {
    auto self = shared_from_this();
    RequireStarted();
    auto now = co_await _ntpService->GetNtpTime();
    const auto left = TimeUntil(_resetDate->Item(), now);
    // A date further off than the longest day was taken from a clock that ran ahead (the
    // device's, while the time server was out of reach); waiting for it would hold the allowance
    // back for as long.
    if (left > kLongestDay) {
        _resetDate->SetItem(NextRestorationAfter(now));
        co_return;
    }
    // Due at the stored moment itself, so that a wait that ends exactly then does not come round
    // again without waiting.
    if (left > System::TimeSpan()) co_return;
    // The free tokens left over are not added; purchased tokens are never restored.
    _freeTokens->SetItem(_dailyAllowance);
    // Counted from now and not from the stored date, so three missed days bring one restoration
    // and the coming midnight, not three in a row.
    _resetDate->SetItem(NextRestorationAfter(now));
    _spentInDay->SetItem(0);
    RaiseUpdate(TokensUpdateReason::Restoration);
}

Async::Task<> TokensService::RewardForVideo() {
    auto self = shared_from_this();
    RequireStarted();
    // No tokens are added here. The reward is queued before the screen is pushed, so that it is
    // there to be presented, and the task ends with the presentation.
    _levelsRewardsService->RewardConfigsQueue().push_back({FreeTokensRewardType, _videoReward});
    if (!_rootNavigator) co_return;
    auto presenter = _rootNavigator->Push<Game::Orders::PresenterScreen>().Lock();
    if (presenter) co_await presenter->GetPresenterAwaiter();
}

void TokensService::SetUnlimitedTokens(bool result) {
    // The flag is not saved, so it has to be set again after a restart. The update says Purchase
    // when the flag is cleared, too.
    _unlimitedTokens = result;
    RaiseUpdate(TokensUpdateReason::Purchase);
}

System::DateTime TokensService::RestorationTime() {
    RequireStarted();
    return _resetDate->Item();
}

std::int32_t TokensService::GetTokens() {
    // Gives 0 instead of throwing before the packages are open, so SetUnlimitedTokens can raise
    // its update that early.
    if (!_freeTokens) return 0;
    return ToCount(static_cast<std::int64_t>(ToCount(_freeTokens->Item())) +
                   ToCount(_purchasedTokens->Item()));
}

bool TokensService::IsAvailable() {
    return _unlimitedTokens || GetTokens() >= 1;
}

void TokensService::AddTokens(TokenType type, std::int32_t value, TokensUpdateReason reason) {
    auto& container = Container(type);
    // A negative value takes tokens away, down to 0 at most: 10 and -25 leave 0.
    container.SetItem(ToCount(static_cast<std::int64_t>(ToCount(container.Item())) + value));
    RaiseUpdate(reason);
}

void TokensService::SetTokens(TokenType type, std::int32_t value) {
    // Raises no update, unlike AddTokens; listeners see the new balance with the next one.
    Container(type).SetItem(ToCount(value));
}

void TokensService::SpendTokens(std::int32_t tokens) {
    RequireStarted();
    if (tokens < 0 || tokens > TextSpeech::MaxTokensPerAnswer) {
        Engine::Debug::LogError("[Tokens] refused to spend " + std::to_string(tokens) + " tokens");
        return;
    }
    const std::int32_t before = GetTokens();
    if (!_unlimitedTokens) {
        auto& first = Container(_spendFreeFirst ? TokenType::Free : TokenType::Purchased);
        auto& second = Container(_spendFreeFirst ? TokenType::Purchased : TokenType::Free);
        // With 100 free, 50 purchased and free first, a cost of 120 has a share of 100: free drops
        // to 0 and the other 20 leave 30 purchased.
        const std::int32_t share = std::min(tokens, ToCount(first.Item()));
        // What the balance cannot cover is forgiven: neither container goes below 0.
        first.SetItem(ToCount(static_cast<std::int64_t>(ToCount(first.Item())) - share));
        second.SetItem(ToCount(static_cast<std::int64_t>(ToCount(second.Item())) - (tokens - share)));
    }
    // Both counters take the full cost, even for unlimited tokens or where the balance fell short:
    // 25 spent from a balance of 10 counts as 25.
    _spentInDay->SetItem(ToCount(static_cast<std::int64_t>(ToCount(_spentInDay->Item())) + tokens));
    _totalSpent->SetItem(ToCount(static_cast<std::int64_t>(ToCount(_totalSpent->Item())) + tokens));
    ReportTotalSpent(*_analyticsService, _totalSpent->Item());
    RaiseUpdate(TokensUpdateReason::Spend);
    // Tracked only when this spend took the balance from above 0 to 0, so spending on an empty
    // balance does not repeat the event.
    if (before > 0 && GetTokens() < 1) _analyticsService->TrackEvent("assistant", "tokens_over");
}

SavingService::ISaveContainer<std::int32_t>& TokensService::Container(TokenType type) {
    // Checked before the containers are dereferenced, as they are null until Bootstrap opens them.
    RequireStarted();
    switch (type) {
        case TokenType::Free:
            return *_freeTokens;
        case TokenType::Purchased:
            return *_purchasedTokens;
    }
    throw System::ArgumentOutOfRangeException("No token container of kind " +
                                              std::to_string(static_cast<int>(type)));
}

void TokensService::RaiseUpdate(TokensUpdateReason reason) {
    _tokenUpdate.Invoke({GetTokens(), reason});
}

void TokensService::RequireStarted() const {
    // Bootstrap opens this package after the others, so its presence means that they are open as
    // well.
    if (!_resetDate) throw System::InvalidOperationException("The tokens service has not been started");
}

}  // namespace Services::Tokens
