#pragma once
// The token economy that meters the chat.
#include <cstdint>

#include "async/task.h"
#include "engine/datetime.h"
#include "foundation/utils/events.h"

namespace Services::Tokens {

enum class TokensUpdateReason : std::int32_t {
    Initial = 0,  // the first refresh of a display
    Restoration = 1,
    Spend = 2,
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

    // Starts the economy: remote amounts, saved balances, reset date from network time, the
    // restoration loop. Throws when it cannot start.
    virtual Async::Task<> Bootstrap() = 0;
    // Raised after every change of the balance.
    virtual Utils::Events::Event<TokensUpdateData>& TokenUpdate() = 0;
    // All kinds of tokens together.
    virtual std::int32_t GetTokens() = 0;
    // From network time to the next free-token restoration; negative once it has passed.
    virtual Async::Task<System::TimeSpan> GetRestorationTimeLeft() = 0;
};

}  // namespace Services::Tokens
