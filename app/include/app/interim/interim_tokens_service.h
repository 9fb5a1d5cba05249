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

    Async::Task<> Bootstrap() override { return Async::CompletedTask(); }
    Utils::Events::Event<TokensUpdateData>& TokenUpdate() override { return _tokenUpdate; }
    std::int32_t GetTokens() override { return 0; }
    Async::Task<System::TimeSpan> GetRestorationTimeLeft() override {
        return Async::FromResult(System::TimeSpan());
    }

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
