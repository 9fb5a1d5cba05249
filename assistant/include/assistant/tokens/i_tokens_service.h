#pragma once
// The token economy that meters the chat.
#include <cstdint>

#include "async/task.h"
#include "engine/datetime.h"
#include "foundation/utils/events.h"

namespace Services::Tokens {

// The two containers: the free one is restored daily and filled by rewarded videos, the
// purchased one is never restored.
enum class TokenType : std::int32_t {
    Free = 0,
    Purchased = 1,
};

enum class TokensUpdateReason : std::int32_t {
    Initial = 0,  // the first refresh of a display
    Restoration = 1,
    Spend = 2,
    Purchase = 3,
    Advertisement = 4,
    Bonus = 5,
};

struct TokensUpdateData {
    std::int32_t Value = 0;  // the balance after the change
    TokensUpdateReason Reason = TokensUpdateReason::Initial;
    bool operator==(const TokensUpdateData&) const = default;
};

class ITokensService {
  public:
    virtual ~ITokensService() = default;

    // Raised after every change of the balance.
    virtual Utils::Events::Event<TokensUpdateData>& TokenUpdate() = 0;
    // From network time to the next free-token restoration; negative once it has passed.
    virtual Async::Task<System::TimeSpan> GetRestorationTimeLeft() = 0;
    // Grants the rewarded-video amount through the reward presentation; completes when the
    // presentation is over.
    virtual Async::Task<> RewardForVideo() = 0;
    // While set, the chat is always available and spending leaves the containers alone.
    virtual void SetUnlimitedTokens(bool result) = 0;
    // The stored time of the next restoration.
    virtual System::DateTime RestorationTime() = 0;
    // All kinds of tokens together.
    virtual std::int32_t GetTokens() = 0;
    // Adds to one container and raises TokenUpdate with the new balance and the reason.
    virtual void AddTokens(TokenType type, std::int32_t value, TokensUpdateReason reason) = 0;
    // Sets one container, without an event.
    virtual void SetTokens(TokenType type, std::int32_t value) = 0;
    virtual bool UnlimitedTokens() = 0;
    // Spends what a chat turn cost; a container never goes below 0.
    virtual void SpendTokens(std::int32_t tokens) = 0;
    // Starts the economy: remote amounts, saved balances, reset date from network time, the
    // restoration loop. Throws when it cannot start.
    virtual Async::Task<> Bootstrap() = 0;
    // True while the balance is at least 1 or tokens are unlimited.
    virtual bool IsAvailable() = 0;
    // Tokens granted per rewarded video.
    virtual std::int32_t VideoReward() = 0;
};

}  // namespace Services::Tokens
