/*
 * Binds the backend service as one shared instance, along with a credential store that keeps its
 * data in a file.
 */
#include "profile/backend/backend_service_installer.h"

#include "engine/storage/app_paths.h"
#include "engine/storage/credential_store.h"
#include "profile/backend/backend_service.h"

namespace Services::Backend {

void BackendServiceInstaller::InstallBindings(Di::Container& container) {
    // A store bound earlier is kept, so the order of the installers decides which one is used.
    if (!container.HasBinding<Engine::ICredentialStore>()) {
        container.Bind<Engine::ICredentialStore>()
            .FromMethod([](Di::Container& owner) {
                auto paths = owner.Resolve<Engine::AppPaths>();
                // The store's file lies inside this folder, so the folder comes first.
                paths->CreateDataFolder();
                return std::make_shared<Engine::CredentialStore>(
                    paths->DataFile(Engine::CredentialStore::kFileName));
            })
            .AsSingle();
    }
    container.BindInterfacesAndSelfTo<BackendService>().AsSingle();
}

}  // namespace Services::Backend
