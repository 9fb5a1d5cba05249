/*
 * Registers the service once for all its types, so callers share one balance and one restoration
 * loop.
 */
#include "assistant/tokens/tokens_service_installer.h"

#include "assistant/tokens/tokens_service.h"

namespace Services::Tokens {

void TokensServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<TokensService>().AsSingle();
}

}  // namespace Services::Tokens
