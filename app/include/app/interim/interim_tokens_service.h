// Stands in for the token economy until the assistant conversation is built.
#pragma once
#include <cstdint>

#include "assistant/tokens/i_tokens_service.h"
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"

namespace Services::Tokens {

// Starts at once with an empty balance that never changes.
class InterimTokensService final : public ITokensService {
  public:
    using Interfaces = Di::Interfaces<ITokensService>;

    // The event can be subscribed to, but no method here invokes it, in keeping with a balance
    // that does not move.
    Utils::Events::Event<TokensUpdateData>& TokenUpdate() override { return _tokenUpdate; }
    // The task is already completed and carries a zero time span, so awaiting it does not wait.
    Async::Task<System::TimeSpan> GetRestorationTimeLeft() override {
        return Async::FromResult(System::TimeSpan());
    }
    // Completes without adding tokens, which agrees with VideoReward returning 0.
    Async::Task<> RewardForVideo() override { return Async::CompletedTask(); }
    // The argument is dropped: after SetUnlimitedTokens(true), UnlimitedTokens still returns
    // false.
    void SetUnlimitedTokens(bool) override {}
    System::DateTime RestorationTime() override { return System::DateTime(); }
    std::int32_t GetTokens() override { return 0; }
    // Adding, setting and spending all discard their arguments, so GetTokens returns 0 even after
    // AddTokens with 5.
    void AddTokens(TokenType, std::int32_t, TokensUpdateReason) override {}
    void SetTokens(TokenType, std::int32_t) override {}
    bool UnlimitedTokens() override { return false; }
    void SpendTokens(std::int32_t) override {}
    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    bool IsAvailable() override { return false; }
    std::int32_t VideoReward() override { return 0; }

  private:
    Utils::Events::InvokableEvent<TokensUpdateData> _tokenUpdate;
};

class TokensServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimTokensService>().AsSingle();
    }
};

}  // namespace Services::Tokens
